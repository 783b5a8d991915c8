// The response time, and the waterfall of its phases that opens under it on hover or focus:
// one row per phase (redirect, DNS, connect, TLS, wait, download), each a bar on the call's time
// axis with its milliseconds. It opens below the header bar, right-aligned to the time, so it never
// covers the status beside it; it stays open while the pointer is over it and closes on Escape.
// The time is focusable and described by the waterfall, so a screen reader reads the phases too.
import { useId, useState, type KeyboardEvent } from "react";
import type { ResponseTiming } from "../../core";
import { formatMs, waterfallOf } from "./waterfallPhases";

export interface TimingWaterfallProps {
  timeMs: number;
  timing: ResponseTiming;
}

export function TimingWaterfall({ timeMs, timing }: TimingWaterfallProps) {
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const [dismissed, setDismissed] = useState(false);
  const popoverId = useId();
  const open = (hovered || focused) && !dismissed;
  const { phases, axisMs } = waterfallOf(timing);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Escape" && open) {
      event.preventDefault();
      setDismissed(true);
    }
  };

  return (
    <span
      className="relative"
      onMouseEnter={() => {
        setDismissed(false);
        setHovered(true);
      }}
      onMouseLeave={() => setHovered(false)}
    >
      <span
        tabIndex={0}
        aria-describedby={popoverId}
        onFocus={() => {
          setDismissed(false);
          setFocused(true);
        }}
        onBlur={() => setFocused(false)}
        onKeyDown={onKeyDown}
        className="cursor-default rounded font-mono text-xs text-gray-500 underline decoration-dotted underline-offset-2 focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:outline-none dark:text-gray-400"
      >
        {`Time: ${timeMs}ms`}
      </span>
      <div
        id={popoverId}
        role="tooltip"
        data-testid="timing-waterfall"
        hidden={!open}
        className="absolute top-full right-0 z-30 mt-2 w-80 rounded-lg border border-gray-200 bg-white p-3 shadow-lg dark:border-gray-700 dark:bg-gray-900"
      >
        <p className="mb-2 text-xs font-semibold text-gray-700 dark:text-gray-200">Where the time went</p>
        <ul className="flex flex-col gap-1">
          {phases.map((phase) => (
            <li
              key={phase.key}
              data-phase={phase.key}
              className="grid grid-cols-[4.5rem_1fr_4.5rem] items-center gap-2"
            >
              <span className="text-xs text-gray-600 dark:text-gray-300">{phase.label}</span>
              <span aria-hidden="true" className="relative h-2 rounded bg-gray-100 dark:bg-gray-800">
                <span
                  data-testid="timing-bar"
                  className="absolute inset-y-0 rounded bg-blue-500 dark:bg-blue-400"
                  style={{
                    left: `${phase.startPercent}%`,
                    width: `${phase.widthPercent}%`,
                    // A phase that took time stays visible however small it is beside the others.
                    minWidth: phase.ms > 0 ? 2 : 0,
                  }}
                />
              </span>
              <span className="text-right font-mono text-xs text-gray-700 dark:text-gray-200">
                {formatMs(phase.ms)}
              </span>
            </li>
          ))}
        </ul>
        <p className="mt-2 border-t border-gray-100 pt-2 text-right font-mono text-xs text-gray-700 dark:border-gray-800 dark:text-gray-200">
          {`Total ${formatMs(axisMs)}`}
        </p>
      </div>
    </span>
  );
}
