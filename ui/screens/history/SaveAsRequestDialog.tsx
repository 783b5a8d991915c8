// "Save as request" of a draft from the history: asks for a name and creates the request with
// every part of the draft, in the folder the draft resolves in (the top level when none), then
// hands it over to be opened. A failure keeps the dialog open with the name and says why.
import { useState, type FormEvent } from "react";
import { requestController, type RequestContent, type RequestRecord } from "../../core";
import { buttonRow, errorNote, fieldInput, fieldLabel, primaryButton, secondaryButton } from "../shared/formStyles";
import { ModalFrame } from "../shared/ModalFrame";

export const PARTS_NOT_SAVED_TEXT = "The request was created, but its parts could not be saved";

interface SaveAsRequestDialogProps {
  projectId: string;
  folderId: string | null;
  content: Required<RequestContent>;
  initialName: string;
  onSaved: (record: RequestRecord) => void;
  onClose: () => void;
}

export function SaveAsRequestDialog({
  projectId,
  folderId,
  content,
  initialName,
  onSaved,
  onClose,
}: SaveAsRequestDialogProps) {
  const [name, setName] = useState(initialName);
  const [busy, setBusy] = useState(false);
  const [problem, setProblem] = useState<string | null>(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (trimmed === "") {
      setProblem("Give the request a name");
      return;
    }
    setBusy(true);
    setProblem(null);
    try {
      const record = await requestController.createRequest(projectId, trimmed, content.method, folderId);
      if (!(await requestController.saveRequest(record.id, projectId, content))) throw new Error(PARTS_NOT_SAVED_TEXT);
      onSaved(record);
    } catch (error) {
      setProblem(`The request could not be saved: ${error instanceof Error ? error.message : String(error)}`);
      setBusy(false);
    }
  };

  return (
    <ModalFrame title="Save as Request" onClose={onClose} closeOnEscape={!busy}>
      <form onSubmit={(event) => void submit(event)}>
        <label className={fieldLabel} htmlFor="save-as-request-name">
          Name
        </label>
        <input
          id="save-as-request-name"
          autoFocus
          className={`${fieldInput} mb-4`}
          value={name}
          onChange={(event) => setName(event.target.value)}
        />
        {problem && <p className={`mb-4 ${errorNote}`}>{problem}</p>}
        <div className={buttonRow}>
          <button type="button" onClick={onClose} disabled={busy} className={secondaryButton}>
            Cancel
          </button>
          <button type="submit" disabled={busy} className={primaryButton}>
            {busy ? "Saving..." : "Save"}
          </button>
        </div>
      </form>
    </ModalFrame>
  );
}
