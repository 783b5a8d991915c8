// The question before a folder is deleted: it names the folders and requests inside it, which go
// with it. While the delete runs both buttons are disabled; a failure is told by a toast.
import { useState } from "react";
import { deleteFolderQuestion, folderController, notify, type FolderRecord } from "../../core";
import { buttonRow, destructiveButton, secondaryButton } from "../shared/formStyles";
import { WarningIcon } from "../shared/icons";
import { ModalFrame } from "../shared/ModalFrame";

export interface DeleteFolderDialogProps {
  folder: FolderRecord;
  onClose: () => void;
}

export function DeleteFolderDialog({ folder, onClose }: DeleteFolderDialogProps) {
  const [busy, setBusy] = useState(false);
  // Counted once, when asked: the question stays what the user read.
  const [question] = useState(() =>
    deleteFolderQuestion(folder.name, folderController.contentsOf(folder.project_id, folder.id)),
  );

  const remove = async () => {
    setBusy(true);
    try {
      await folderController.deleteFolder(folder.project_id, folder.id);
    } catch (error) {
      console.error("Failed to delete folder:", error);
      notify.error("The folder could not be deleted", error instanceof Error ? error.message : String(error));
    } finally {
      setBusy(false);
      onClose();
    }
  };

  return (
    <ModalFrame
      title="Delete Folder"
      icon={<WarningIcon size={24} aria-hidden="true" className="text-red-500" />}
      compact
      onClose={onClose}
      closeOnEscape={!busy}
    >
      <p className="mb-6 break-words text-gray-700 dark:text-gray-300">{question}</p>
      <div className="mb-6 rounded-xl bg-red-50 px-4 py-2 text-red-700 dark:bg-red-900/20 dark:text-red-400">
        This action cannot be undone
      </div>
      <div className={buttonRow}>
        <button type="button" onClick={onClose} disabled={busy} className={secondaryButton}>
          Cancel
        </button>
        <button type="button" onClick={() => void remove()} disabled={busy} className={destructiveButton}>
          {busy ? "Deleting..." : "Delete Folder"}
        </button>
      </div>
    </ModalFrame>
  );
}
