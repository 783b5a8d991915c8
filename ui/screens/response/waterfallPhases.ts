// The phases of a call's timing laid on one time axis, for the waterfall: each phase starts where
// the one before it ends, in the order the host measures them, and every bar is drawn to the same
// scale. The axis is the whole call, or the sum of the phases should that be longer (the host
// rounds each phase on its own).
import type { ResponseTiming } from "../../core";

export interface WaterfallPhase {
  key: keyof ResponseTiming;
  label: string;
  ms: number;
  /** Where the bar starts and how wide it is, in percent of the axis. */
  startPercent: number;
  widthPercent: number;
}

const PHASES: ReadonlyArray<readonly [keyof ResponseTiming, string]> = [
  ["redirect_ms", "Redirect"],
  ["dns_ms", "DNS"],
  ["connect_ms", "Connect"],
  ["tls_ms", "TLS"],
  ["wait_ms", "Wait"],
  ["download_ms", "Download"],
];

/** A duration as the host gave it, or 0 for anything that is not one. */
const duration = (value: unknown) => (typeof value === "number" && Number.isFinite(value) && value > 0 ? value : 0);

export function waterfallOf(timing: ResponseTiming): { phases: WaterfallPhase[]; axisMs: number } {
  const durations = PHASES.map(([key]) => duration(timing[key]));
  const sum = durations.reduce((total, ms) => total + ms, 0);
  const axisMs = Math.max(duration(timing.total_ms), sum);
  let start = 0;
  const phases = PHASES.map(([key, label], index) => {
    const ms = durations[index];
    const phase = {
      key,
      label,
      ms,
      startPercent: axisMs > 0 ? (start / axisMs) * 100 : 0,
      widthPercent: axisMs > 0 ? (ms / axisMs) * 100 : 0,
    };
    start += ms;
    return phase;
  });
  return { phases, axisMs };
}

/** "12.3 ms": a tenth of a millisecond is as fine as a person reads it. */
export function formatMs(ms: number): string {
  return `${Math.round(ms * 10) / 10} ms`;
}
