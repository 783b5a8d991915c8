// The question before a request is deleted, naming it. The focus starts on Cancel, so an Enter
// pressed out of habit deletes nothing; Escape cancels too, except while the delete runs. A
// failed delete is told in a toast with the host's reason, and the request stays.
import { useState } from "react";
import { notify, requestController, type RequestRecord } from "../../core";
import { DeleteQuestion } from "../shared/DeleteQuestion";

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
    <DeleteQuestion
      title="Delete Request"
      action="Delete Request"
      busy={busy}
      focusCancel
      onConfirm={() => void remove()}
      onClose={onClose}
    >
      <p className="mb-2 break-words text-gray-600 dark:text-gray-300">
        Delete the request <span className="font-bold text-gray-800 dark:text-white">"{request.name}"</span>?
      </p>
      <p className="mb-6 text-sm text-gray-600 dark:text-gray-300">
        Its URL, body, headers, params and authorization go with it.
      </p>
    </DeleteQuestion>
  );
}
