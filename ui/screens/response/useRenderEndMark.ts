import { useEffect, useRef } from "react";
import { afterNextPaint } from "./lines/timeSlices";
import { markTiming } from "./timingMarks";

/**
 * Marks "response:render-end" once the first frame of the mounting view has been painted with
 * its content: the first frame after `ready` (lines that come from the host come a moment later).
 */
export function useRenderEndMark(ready = true): void {
  const marked = useRef(false);
  useEffect(() => {
    if (!ready || marked.current) return;
    return afterNextPaint(() => {
      marked.current = true;
      markTiming("response:render-end");
    });
  }, [ready]);
}
