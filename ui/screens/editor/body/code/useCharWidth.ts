// The advance of one character of the editor's font (monospace at the font size setting), measured over a long run so
// that the error stays far below a pixel even a million columns in; 0 where nothing is laid out.
// It is measured as the editor is created, so that its very first drawing of a long line is
// already cut to the view.

import { useEffect, useState } from "react";

const PROBE_LENGTH = 1 << 16;

function measureCharWidth(fontSize: number): number {
  if (typeof document === "undefined" || !document.body) return 0;
  const probe = document.createElement("span");
  probe.textContent = "0".repeat(PROBE_LENGTH);
  probe.style.cssText = `position:absolute;visibility:hidden;white-space:pre;font:${fontSize}px monospace;`;
  document.body.appendChild(probe);
  const width = probe.getBoundingClientRect().width;
  probe.remove();
  return width / PROBE_LENGTH;
}

export function useCharWidth(fontSize: number): number {
  const [measured, setMeasured] = useState(() => ({ fontSize, width: measureCharWidth(fontSize) }));
  // A new font size is measured during the render that shows it, so no frame draws a long line's
  // columns at the old width.
  let current = measured;
  if (measured.fontSize !== fontSize) {
    current = { fontSize, width: measureCharWidth(fontSize) };
    setMeasured(current);
  }
  useEffect(() => {
    let live = true;
    // The font may still have been loading at the first measurement.
    document.fonts?.ready.then(() => {
      if (live) setMeasured({ fontSize, width: measureCharWidth(fontSize) });
    });
    return () => {
      live = false;
    };
  }, [fontSize]);
  return current.width;
}
