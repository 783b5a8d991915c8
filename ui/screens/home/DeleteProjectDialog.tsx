// The dialog that confirms deleting a project. While the delete runs both buttons are disabled
// ("Cancel" keeping its look); the close button still closes the dialog and the delete goes on.
import { useState } from "react";
import { projectController, type Project } from "../../core";
import { buttonRow, destructiveButton, secondaryButton } from "../shared/formStyles";
import { WarningIcon } from "../shared/icons";
import { ModalFrame } from "../shared/ModalFrame";

export interface DeleteProjectDialogProps {
  isOpen: boolean;
  project: Project | null;
  onClose: () => void;
  /** Called once the delete has finished, whatever its outcome: closes and forgets the project. */
  onFinished: () => void;
}

export function DeleteProjectDialog({ isOpen, project, onClose, onFinished }: DeleteProjectDialogProps) {
  const [busy, setBusy] = useState(false);

  if (!isOpen) return null;

  const remove = async () => {
    setBusy(true);
    try {
      if (project) await projectController.deleteProject(project.uid);
    } catch (error) {
      console.error("Error deleting project:", error);
    } finally {
      setBusy(false);
      onFinished();
    }
  };

  return (
    <ModalFrame
      title="Delete Project"
      icon={<WarningIcon size={24} aria-hidden="true" className="text-red-500" />}
      compact
      onClose={onClose}
      closeOnEscape={!busy}
    >
      <p className="mb-6 text-gray-600 dark:text-gray-300">
        Are you sure you want to delete all the APIs in the project{" "}
        <span className="font-bold text-gray-800 dark:text-white">"{project?.name ?? ""}"</span>?
      </p>
      <div className="mb-6 rounded-xl bg-red-50 px-4 py-2 text-red-700 dark:bg-red-900/20 dark:text-red-400">
        This action cannot be undone
      </div>
      <div className={buttonRow}>
        <button type="button" onClick={onClose} disabled={busy} className={secondaryButton}>
          Cancel
        </button>
        <button type="button" onClick={() => void remove()} disabled={busy} className={destructiveButton}>
          {busy ? "Deleting..." : "Delete Project"}
        </button>
      </div>
    </ModalFrame>
  );
}
