// Asks before the project's whole history is deleted; a failure keeps the dialog open and says why.
import { useState } from "react";
import { historyController } from "../../core";
import { DeleteQuestion } from "../shared/DeleteQuestion";
import { errorNote } from "../shared/formStyles";

export function ClearHistoryDialog({ projectId, onClose }: { projectId: string; onClose: () => void }) {
  const [busy, setBusy] = useState(false);
  const [problem, setProblem] = useState<string | null>(null);
  const clear = async () => {
    setBusy(true);
    try {
      await historyController.clearProject(projectId);
      onClose();
    } catch (error) {
      console.error("Failed to clear the history:", error);
      setProblem(`The history could not be cleared: ${error instanceof Error ? error.message : String(error)}`);
      setBusy(false);
    }
  };
  return (
    <DeleteQuestion
      title="Clear History"
      action="Clear History"
      busy={busy}
      focusCancel
      onConfirm={() => void clear()}
      onClose={onClose}
    >
      <p className="mb-4 text-gray-700 dark:text-gray-300">
        Every recorded send of this project goes, with its response. Saved requests stay.
      </p>
      {problem && <p className={`mb-4 ${errorNote}`}>{problem}</p>}
    </DeleteQuestion>
  );
}
