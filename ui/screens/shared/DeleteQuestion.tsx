// The frame of a question asked before something is deleted: the warning title, what goes (the
// caller's text), the "cannot be undone" band, and Cancel beside the red action. While the
// delete runs both buttons are disabled and Escape does nothing; the caller runs the delete and
// says when it is busy. `focusCancel` starts the focus on Cancel, so an Enter pressed out of
// habit deletes nothing.
import { useEffect, useRef, type ReactNode } from "react";
import { buttonRow, destructiveButton, secondaryButton } from "./formStyles";
import { WarningIcon } from "./icons";
import { ModalFrame } from "./ModalFrame";

export interface DeleteQuestionProps {
  title: string;
  /** The action button's text, e.g. "Delete Folder". */
  action: string;
  busy: boolean;
  focusCancel?: boolean;
  onConfirm: () => void;
  onClose: () => void;
  children: ReactNode;
}

export function DeleteQuestion({
  title,
  action,
  busy,
  focusCancel = false,
  onConfirm,
  onClose,
  children,
}: DeleteQuestionProps) {
  const cancelRef = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (focusCancel) cancelRef.current?.focus();
  }, [focusCancel]);

  return (
    <ModalFrame
      title={title}
      icon={<WarningIcon size={24} aria-hidden="true" className="text-red-600 dark:text-red-400" />}
      compact
      onClose={onClose}
      closeOnEscape={!busy}
    >
      {children}
      <div className="mb-6 rounded-xl bg-red-50 px-4 py-2 text-red-700 dark:bg-red-900/20 dark:text-red-400">
        This action cannot be undone
      </div>
      <div className={buttonRow}>
        <button ref={cancelRef} type="button" onClick={onClose} disabled={busy} className={secondaryButton}>
          Cancel
        </button>
        <button type="button" onClick={onConfirm} disabled={busy} className={destructiveButton}>
          {busy ? "Deleting..." : action}
        </button>
      </div>
    </ModalFrame>
  );
}
