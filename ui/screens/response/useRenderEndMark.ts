import { useEffect } from "react";
import { afterNextPaint } from "./lines/timeSlices";
import { markTiming } from "./timingMarks";

/** Marks "response:render-end" once the first frame of the mounting view has been painted. */
export function useRenderEndMark(): void {
  useEffect(() => afterNextPaint(() => markTiming("response:render-end")), []);
}
