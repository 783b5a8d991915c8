// The advance of one character of the editor's font (14 px monospace), measured over a long run so
// that the error stays far below a pixel even a million columns in; 0 where nothing is laid out.
// It is measured as the editor is created, so that its very first drawing of a long line is
// already cut to the view.

import { useEffect, useState } from "react";

const PROBE_LENGTH = 1 << 16;

function measureCharWidth(): number {
  if (typeof document === "undefined" || !document.body) return 0;
  const probe = document.createElement("span");
  probe.textContent = "0".repeat(PROBE_LENGTH);
  probe.style.cssText = "position:absolute;visibility:hidden;white-space:pre;font:14px monospace;";
  document.body.appendChild(probe);
  const width = probe.getBoundingClientRect().width;
  probe.remove();
  return width / PROBE_LENGTH;
}

export function useCharWidth(): number {
  const [width, setWidth] = useState(measureCharWidth);
  useEffect(() => {
    let live = true;
    // The font may still have been loading at the first measurement.
    document.fonts?.ready.then(() => {
      if (live) setWidth(measureCharWidth());
    });
    return () => {
      live = false;
    };
  }, []);
  return width;
}
