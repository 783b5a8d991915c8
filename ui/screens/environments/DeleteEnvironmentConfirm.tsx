// The question before an environment goes, in the dialog's right side where its table was: it
// names the environment and how many variables go with it. Escape or Cancel keeps it; the focus
// starts on Cancel, so an Enter pressed out of habit deletes nothing.
import { useEffect, useId, useRef, useState } from "react";
import type { EnvironmentRecord } from "../../core";
import { buttonRow, destructiveButton, secondaryButton } from "../shared/formStyles";
import { WarningIcon } from "../shared/icons";
import { useEscapeKey } from "../shared/useEscapeKey";

export interface DeleteEnvironmentConfirmProps {
  environment: EnvironmentRecord;
  onCancel: () => void;
  onConfirm: () => Promise<void>;
}

function whatGoes(environment: EnvironmentRecord): string {
  if (environment.table.unreadable) return "Its stored variables, which cannot be read, go with it.";
  const count = environment.table.rows.filter((row) => row.key.trim() !== "").length;
  if (count === 0) return "It holds no variables.";
  return `Its ${count === 1 ? "1 variable goes" : `${count} variables go`} with it.`;
}

export function DeleteEnvironmentConfirm({ environment, onCancel, onConfirm }: DeleteEnvironmentConfirmProps) {
  const [busy, setBusy] = useState(false);
  const cancelRef = useRef<HTMLButtonElement>(null);
  const titleId = useId();

  useEffect(() => cancelRef.current?.focus(), []);
  useEscapeKey(onCancel, !busy);

  const confirm = async () => {
    setBusy(true);
    try {
      await onConfirm();
    } finally {
      setBusy(false);
    }
  };

  return (
    <section
      role="alertdialog"
      aria-labelledby={titleId}
      className="rounded-xl border border-red-200 bg-red-50 p-5 dark:border-red-900/60 dark:bg-red-900/20"
    >
      <h3 id={titleId} className="mb-2 flex items-center gap-2 text-base font-semibold text-gray-900 dark:text-white">
        <WarningIcon size={18} aria-hidden="true" className="text-red-700 dark:text-red-400" />
        Delete environment "{environment.name}"?
      </h3>
      <p className="mb-5 text-sm text-gray-700 dark:text-gray-200">{whatGoes(environment)} This cannot be undone.</p>
      <div className={buttonRow}>
        <button ref={cancelRef} type="button" onClick={onCancel} disabled={busy} className={secondaryButton}>
          Cancel
        </button>
        <button type="button" onClick={() => void confirm()} disabled={busy} className={destructiveButton}>
          {busy ? "Deleting..." : "Delete environment"}
        </button>
      </div>
    </section>
  );
}
