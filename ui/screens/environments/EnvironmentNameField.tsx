// The name of an environment typed in place, in the dialog's list: for a new one and for a
// rename. Enter keeps the name (the controller checks it: blank and taken names come back with
// their text, shown under the field, which stays open); Escape gives up without closing the
// dialog; leaving a blank field gives up too, while a typed name waits for Enter.
import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";

export interface EnvironmentNameFieldProps {
  label: string;
  initial?: string;
  /** Rejects with the text to show when the name is refused. */
  onSubmit: (name: string) => Promise<void>;
  onCancel: () => void;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function EnvironmentNameField({ label, initial = "", onSubmit, onCancel }: EnvironmentNameFieldProps) {
  const [name, setName] = useState(initial);
  const [error, setError] = useState<string | null>(null);
  const busy = useRef(false);
  const input = useRef<HTMLInputElement>(null);
  const errorId = useId();

  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);

  const submit = async () => {
    if (busy.current) return;
    busy.current = true;
    try {
      await onSubmit(name);
    } catch (failure) {
      setError(errorText(failure));
      busy.current = false;
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      void submit();
    } else if (event.key === "Escape") {
      // Handled here: the dialog's own Escape leaves a key whose default is prevented alone.
      event.preventDefault();
      onCancel();
    }
  };

  return (
    <div className="px-1 py-1">
      <input
        ref={input}
        type="text"
        aria-label={label}
        aria-invalid={error !== null}
        aria-describedby={error !== null ? errorId : undefined}
        value={name}
        onChange={(event) => {
          setName(event.target.value);
          setError(null);
        }}
        onKeyDown={onKeyDown}
        onBlur={() => {
          if (name.trim() === "" && !busy.current) onCancel();
        }}
        placeholder="Environment name"
        spellCheck={false}
        autoComplete="off"
        className="w-full rounded-lg border border-gray-500 bg-white px-2 py-1.5 text-sm text-gray-900 outline-none focus:border-transparent focus:ring-2 focus:ring-blue-500 dark:bg-gray-900 dark:text-white"
      />
      {error !== null && (
        <p id={errorId} role="alert" className="mt-1 text-xs text-red-700 dark:text-red-400">
          {error}
        </p>
      )}
    </div>
  );
}
