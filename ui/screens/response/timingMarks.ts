// Performance marks that let the benchmarks split "Send to tree painted" into parse and render:
// "response:parse-start" / "response:parse-end" around reading a body, "response:render-end" once
// its first lines are on screen. Each name keeps only its latest mark.

export type TimingMark = "response:parse-start" | "response:parse-end" | "response:render-end";

export function markTiming(name: TimingMark): void {
  performance.clearMarks(name);
  performance.mark(name);
}
