// The field under a JSON body that filters it with a JSONPath, a note while a slow filter runs,
// and the reason when the path fails.

import { useId } from "react";
import type { ResponseFilterState } from "./useResponseFilter";

export function FilterField({ state }: { state: ResponseFilterState }) {
  const errorId = useId();
  return (
    <div className="shrink-0 border-t border-gray-200 bg-white px-3 py-1.5 font-sans dark:border-gray-800 dark:bg-gray-900">
      <input
        type="text"
        aria-label="Filter (JSONPath)"
        placeholder="Filter (JSONPath), e.g. $.items[?(@.price>10)]"
        value={state.path}
        onChange={(event) => state.setPath(event.target.value)}
        aria-invalid={state.error !== null}
        aria-describedby={state.error ? errorId : undefined}
        spellCheck={false}
        className={`w-full rounded-md border bg-white px-2 py-1 font-mono text-xs outline-none focus:ring-2 focus:ring-blue-500 dark:bg-gray-800 dark:text-gray-200 ${state.error ? "border-red-600 dark:border-red-400" : "border-gray-500"}`}
      />
      {/* Always present, so that a screen reader announces the note when it appears. */}
      <p role="status" className={state.slow ? "mt-1 text-xs text-gray-600 dark:text-gray-400" : "sr-only"}>
        {state.slow ? "Filtering…" : ""}
      </p>
      {state.error && (
        <p id={errorId} role="alert" className="mt-1 text-xs text-red-700 dark:text-red-300">
          {state.error}
        </p>
      )}
    </div>
  );
}
