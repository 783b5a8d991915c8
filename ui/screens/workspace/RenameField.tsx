// A request's name typed in place of its name in the sidebar row. Enter keeps the name, and so
// does leaving the field; Escape gives it up. The controller decides what is refused (a blank
// name): the refusal's text is shown under the field, which stays open with what was typed until
// the name is fixed or given up. A name kept unchanged is not written again.
import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";

export interface RenameFieldProps {
  /** The name as it is now; the field starts with it, all selected. */
  initial: string;
  label: string;
  /** Writes the name; rejects with the text to show when it is refused or fails. */
  onSubmit: (name: string) => Promise<void>;
  /** Ends the renaming, after a rename or when it is given up. */
  onClose: () => void;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function RenameField({ initial, label, onSubmit, onClose }: RenameFieldProps) {
  const [name, setName] = useState(initial);
  const [error, setError] = useState<string | null>(null);
  // Set while a write runs and once the field is done, so a blur that follows an Enter (or the
  // field going away) writes nothing more.
  const settled = useRef(false);
  const input = useRef<HTMLInputElement>(null);
  const errorId = useId();

  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);

  const keep = async () => {
    if (settled.current) return;
    if (name === initial) {
      settled.current = true;
      onClose();
      return;
    }
    settled.current = true;
    try {
      await onSubmit(name);
      onClose();
    } catch (failure) {
      setError(errorText(failure));
      settled.current = false;
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      void keep();
    } else if (event.key === "Escape") {
      event.preventDefault();
      settled.current = true;
      onClose();
    }
  };

  return (
    <span className="flex min-w-0 flex-1 flex-col">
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
        onBlur={() => void keep()}
        spellCheck={false}
        autoComplete="off"
        className="-my-0.5 w-full min-w-0 rounded border border-gray-500 bg-white px-1.5 py-0.5 text-sm font-normal text-gray-900 outline-none focus:border-transparent focus:ring-2 focus:ring-blue-500 dark:bg-gray-900 dark:text-white"
      />
      {error !== null && (
        <span id={errorId} role="alert" className="mt-1 text-xs font-normal text-red-700 dark:text-red-300">
          {error}
        </span>
      )}
    </span>
  );
}
