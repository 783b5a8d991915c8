// A time limit in milliseconds typed as text: taken when the field loses the focus or on Enter,
// and only when it is a whole number the host can take. Anything else is not written; the field
// says what is wrong under it and keeps the text for the user to mend. Escape puts back the
// value in force.
import { useId, useState, type KeyboardEvent } from "react";
import { MAX_TIME_LIMIT_MS } from "../../core";

export const TIME_LIMIT_NOT_A_NUMBER_TEXT = "Type the time limit as a whole number of milliseconds, 0 for none.";
export const TIME_LIMIT_TOO_LONG_TEXT = `The time limit can be at most ${MAX_TIME_LIMIT_MS} ms (about 24 days).`;

/** The typed text as a time limit, or the text that says why it is not one. */
export function readTimeLimit(text: string): { value: number } | { error: string } {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return { error: TIME_LIMIT_NOT_A_NUMBER_TEXT };
  const value = Number(trimmed);
  if (value > MAX_TIME_LIMIT_MS) return { error: TIME_LIMIT_TOO_LONG_TEXT };
  return { value };
}

export interface TimeLimitFieldProps {
  label: string;
  /** The limit in force, in ms. */
  value: number;
  onCommit: (value: number) => void;
  describedBy?: string;
}

export function TimeLimitField({ label, value, onCommit, describedBy }: TimeLimitFieldProps) {
  // The text being typed, or null while the field shows the value in force.
  const [typed, setTyped] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const errorId = useId();

  const commit = () => {
    if (typed === null) return;
    const read = readTimeLimit(typed);
    if ("error" in read) {
      setError(read.error);
      return;
    }
    setError(null);
    setTyped(null);
    if (read.value !== value) onCommit(read.value);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") commit();
    else if (event.key === "Escape" && typed !== null) {
      // The field's own Escape (handled, so the dialog stays open).
      event.preventDefault();
      setTyped(null);
      setError(null);
    }
  };

  return (
    <div className="flex flex-col items-end gap-1">
      <div className="flex items-center gap-2">
        <input
          type="text"
          inputMode="numeric"
          aria-label={label}
          aria-invalid={error !== null}
          aria-describedby={[describedBy, error === null ? undefined : errorId].filter(Boolean).join(" ") || undefined}
          value={typed ?? String(value)}
          onChange={(event) => setTyped(event.target.value)}
          onBlur={commit}
          onKeyDown={onKeyDown}
          className={`w-32 rounded-lg border px-3 py-1.5 text-right text-sm outline-none focus:ring-2 focus:ring-blue-500 dark:bg-gray-900 dark:text-white ${
            error === null ? "border-gray-500" : "border-red-600 dark:border-red-400"
          }`}
        />
        <span className="text-sm text-gray-600 dark:text-gray-400">ms</span>
      </div>
      {error !== null && (
        <p id={errorId} role="alert" className="max-w-xs text-right text-xs text-red-700 dark:text-red-300">
          {error}
        </p>
      )}
    </div>
  );
}
