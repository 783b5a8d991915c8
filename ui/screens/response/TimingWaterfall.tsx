// The response time, and the waterfall of its phases that opens under it on hover or focus:
// one row per phase (redirect, DNS, connect, TLS, wait, download), each a bar on the call's time
// axis with its milliseconds. It opens in the floating layer below the time, right-aligned to it
// (above it where the window has no room below), so it never covers the status on the time's line
// nor is it cut off by the response pane; it stays open while the pointer is over it or the time,
// and closes on Escape.
// The time is focusable and described by the waterfall, so a screen reader reads the phases too.
import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import type { ResponseTiming } from "../../core";
import { FLOATING_LAYER_LOOK, FloatingLayer } from "../shared/FloatingLayer";
import { useFloatingPlacement } from "../shared/useFloatingPlacement";
import { formatMs, waterfallOf } from "./waterfallPhases";

/** Tallest the waterfall gets; it scrolls past it in a very short window. */
const MAX_HEIGHT_PX = 320;
/** How long the waterfall waits after the pointer left, so the pointer can cross the gap to it. */
const CLOSE_DELAY_MS = 150;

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
  const { refs, floatingStyles } = useFloatingPlacement({
    isOpen: open,
    placement: "bottom-end",
    maxHeight: MAX_HEIGHT_PX,
  });
  const closing = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(closing.current), []);
  const hover = {
    onMouseEnter: () => {
      clearTimeout(closing.current);
      setDismissed(false);
      setHovered(true);
    },
    onMouseLeave: () => {
      clearTimeout(closing.current);
      closing.current = setTimeout(() => setHovered(false), CLOSE_DELAY_MS);
    },
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Escape" && open) {
      event.preventDefault();
      setDismissed(true);
    }
  };

  return (
    <>
      <span
        ref={refs.setReference}
        {...hover}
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
      <FloatingLayer>
        <div
          ref={refs.setFloating}
          {...hover}
          id={popoverId}
          role="tooltip"
          data-testid="timing-waterfall"
          hidden={!open}
          style={floatingStyles}
          className={`${FLOATING_LAYER_LOOK} w-80 overflow-y-auto rounded-lg border border-gray-200 bg-white p-3 shadow-lg dark:border-gray-700 dark:bg-gray-900`}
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
      </FloatingLayer>
    </>
  );
}
