// The text area's scroll offsets and inner size, read on every scroll and resize. A scroll is
// drawn before the browser paints (flushSync), so the coloured glyphs never lag behind the caret.

import { useCallback, useLayoutEffect, useState, type RefObject } from "react";
import { flushSync } from "react-dom";
import type { Viewport } from "./layerWindow";

const same = (a: Viewport, b: Viewport) =>
  a.top === b.top && a.left === b.left && a.width === b.width && a.height === b.height;

export function useTextareaViewport(textareaRef: RefObject<HTMLTextAreaElement | null>) {
  const [viewport, setViewport] = useState<Viewport>({ top: 0, left: 0, width: 0, height: 0 });

  const read = useCallback(() => {
    const textarea = textareaRef.current;
    if (!textarea) return;
    const next = {
      top: textarea.scrollTop,
      left: textarea.scrollLeft,
      width: textarea.clientWidth,
      height: textarea.clientHeight,
    };
    setViewport((previous) => (same(previous, next) ? previous : next));
  }, [textareaRef]);

  useLayoutEffect(() => {
    read();
    const textarea = textareaRef.current;
    if (!textarea || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(read);
    observer.observe(textarea);
    return () => observer.disconnect();
  }, [read, textareaRef]);

  const onScroll = useCallback(() => flushSync(read), [read]);
  return { viewport, onScroll };
}
