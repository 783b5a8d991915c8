// The question before a request is deleted, naming it. The focus starts on Cancel, so an Enter
// pressed out of habit deletes nothing; Escape cancels too, except while the delete runs. A
// failed delete is told in a toast with the host's reason, and the request stays.
import { useEffect, useRef, useState } from "react";
import { notify, requestController, type RequestRecord } from "../../core";
import { buttonRow, destructiveButton, secondaryButton } from "../shared/formStyles";
import { WarningIcon } from "../shared/icons";
import { ModalFrame } from "../shared/ModalFrame";

export const DELETE_FAILED_TEXT = "The request could not be deleted";

export interface DeleteRequestDialogProps {
  /** The request asked about; nothing is shown without one. */
  request: RequestRecord | null;
  onClose: () => void;
  /** Called once the request is gone from the database and the list. */
  onDeleted: (request: RequestRecord) => void;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function DeleteRequestDialog({ request, onClose, onDeleted }: DeleteRequestDialogProps) {
  if (!request) return null;
  return <DeleteRequestQuestion key={request.id} request={request} onClose={onClose} onDeleted={onDeleted} />;
}

function DeleteRequestQuestion({ request, onClose, onDeleted }: DeleteRequestDialogProps & { request: RequestRecord }) {
  const [busy, setBusy] = useState(false);
  const cancelRef = useRef<HTMLButtonElement>(null);

  useEffect(() => cancelRef.current?.focus(), []);

  const remove = async () => {
    setBusy(true);
    try {
      await requestController.deleteRequest(request.id, request.project_id);
      onDeleted(request);
    } catch (error) {
      notify.error(DELETE_FAILED_TEXT, errorText(error));
    } finally {
      setBusy(false);
      onClose();
    }
  };

  return (
    <ModalFrame
      title="Delete Request"
      icon={<WarningIcon size={24} aria-hidden="true" className="text-red-600 dark:text-red-400" />}
      compact
      onClose={onClose}
      closeOnEscape={!busy}
    >
      <p className="mb-2 break-words text-gray-600 dark:text-gray-300">
        Delete the request <span className="font-bold text-gray-800 dark:text-white">"{request.name}"</span>?
      </p>
      <p className="mb-6 text-sm text-gray-600 dark:text-gray-300">
        Its URL, body, headers, params and authorization go with it.
      </p>
      <div className="mb-6 rounded-xl bg-red-50 px-4 py-2 text-red-700 dark:bg-red-900/20 dark:text-red-400">
        This action cannot be undone
      </div>
      <div className={buttonRow}>
        <button ref={cancelRef} type="button" onClick={onClose} disabled={busy} className={secondaryButton}>
          Cancel
        </button>
        <button type="button" onClick={() => void remove()} disabled={busy} className={destructiveButton}>
          {busy ? "Deleting..." : "Delete Request"}
        </button>
      </div>
    </ModalFrame>
  );
}
