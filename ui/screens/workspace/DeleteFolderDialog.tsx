// The question before a folder is deleted: it names the folders and requests inside it, which go
// with it. While the delete runs both buttons are disabled; a failure is told by a toast.
import { useState } from "react";
import { deleteFolderQuestion, folderController, notify, type FolderRecord } from "../../core";
import { DeleteQuestion } from "../shared/DeleteQuestion";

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
    <DeleteQuestion
      title="Delete Folder"
      action="Delete Folder"
      busy={busy}
      onConfirm={() => void remove()}
      onClose={onClose}
    >
      <p className="mb-6 break-words text-gray-700 dark:text-gray-300">{question}</p>
    </DeleteQuestion>
  );
}
