// The dialog that creates a project. It stays mounted while closed so that what was typed and
// then abandoned is still there when it opens again; a successful create empties it.
import { useState, type FormEvent } from "react";
import { projectController } from "../../core";
import { buttonRow, fieldInput, fieldLabel, primaryButton, secondaryButton } from "../shared/formStyles";
import { ModalFrame } from "../shared/ModalFrame";
import { RequiredMark } from "../shared/RequiredMark";
import { randomIconColor } from "./iconColor";

export interface CreateProjectDialogProps {
  isOpen: boolean;
  onClose: () => void;
}

export function CreateProjectDialog({ isOpen, onClose }: CreateProjectDialogProps) {
  const [name, setName] = useState("");
  const [description, setDescription] = useState("");
  const [busy, setBusy] = useState(false);

  if (!isOpen) return null;

  const canSubmit = name.trim() !== "" && !busy;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!canSubmit) return;
    setBusy(true);
    try {
      await projectController.createNewProject(name, description, randomIconColor());
      onClose();
      setName("");
      setDescription("");
    } catch (error) {
      console.error("Error creating project:", error);
    } finally {
      setBusy(false);
    }
  };

  return (
    <ModalFrame title="Create New Project" onClose={onClose} closeOnEscape={!busy}>
      <form onSubmit={submit}>
        <label className="mb-4 block">
          <span className={fieldLabel}>
            Project Name <RequiredMark />
          </span>
          <input
            type="text"
            autoFocus
            value={name}
            onChange={(event) => setName(event.target.value)}
            placeholder="My Awesome API"
            className={fieldInput}
          />
        </label>
        <label className="mb-6 block">
          <span className={fieldLabel}>Description</span>
          <textarea
            value={description}
            onChange={(event) => setDescription(event.target.value)}
            placeholder="What is this project about?"
            className={`${fieldInput} h-24 resize-none`}
          />
        </label>
        <div className={buttonRow}>
          <button type="button" onClick={onClose} className={secondaryButton}>
            Cancel
          </button>
          <button type="submit" disabled={!canSubmit} className={primaryButton}>
            {busy ? "Creating..." : "Create Project"}
          </button>
        </div>
      </form>
    </ModalFrame>
  );
}
