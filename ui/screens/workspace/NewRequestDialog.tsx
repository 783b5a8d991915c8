// The dialog that names a new request and picks its method. It stays mounted while closed so
// that a name typed before Cancel is still there when it opens again. A creation that fails
// leaves the dialog open with what was typed, so the user can simply try again.
import { useEffect, useId, useRef, useState, type FormEvent } from "react";
import { notify } from "../../core";
import { ModalFrame } from "../shared/ModalFrame";
import { RequiredMark } from "../shared/RequiredMark";
import { buttonRow, fieldInput, fieldLabel, primaryButton, secondaryButton } from "../shared/formStyles";
import { MethodGrid } from "./MethodGrid";

export interface NewRequestDialogProps {
  isOpen: boolean;
  onClose: () => void;
  /** Rejects when the request could not be created. */
  onCreate: (name: string, method: string) => Promise<void>;
}

export const CREATE_FAILED_TEXT = "Failed to create request";

export function NewRequestDialog({ isOpen, onClose, onCreate }: NewRequestDialogProps) {
  const [name, setName] = useState("");
  const [method, setMethod] = useState("GET");
  const [isBusy, setIsBusy] = useState(false);
  // Two quick Enters land before the busy state re-renders; the ref stops the second one.
  const busyRef = useRef(false);
  const nameRef = useRef<HTMLInputElement>(null);
  const nameId = useId();

  useEffect(() => {
    if (isOpen) nameRef.current?.focus();
  }, [isOpen]);

  if (!isOpen) return null;

  const canSubmit = name.trim() !== "" && !isBusy;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (name.trim() === "" || busyRef.current) return;
    busyRef.current = true;
    setIsBusy(true);
    try {
      await onCreate(name, method);
      onClose();
      setName("");
      setMethod("GET");
    } catch (error) {
      console.error("Error creating request:", error);
      notify.error(CREATE_FAILED_TEXT);
    } finally {
      busyRef.current = false;
      setIsBusy(false);
    }
  };

  return (
    <ModalFrame title="Create New Request" onClose={onClose} closeOnEscape={!isBusy}>
      <form onSubmit={submit}>
        <div className="mb-4">
          <label htmlFor={nameId} className={fieldLabel}>
            Request Name <RequiredMark />
          </label>
          <input
            ref={nameRef}
            id={nameId}
            type="text"
            value={name}
            onChange={(event) => setName(event.target.value)}
            placeholder="e.g. Get User Profile"
            className={fieldInput}
          />
        </div>
        <div className="mb-6">
          <MethodGrid value={method} onChange={setMethod} />
        </div>
        <div className={buttonRow}>
          <button type="button" onClick={onClose} className={secondaryButton}>
            Cancel
          </button>
          <button type="submit" disabled={!canSubmit} className={primaryButton}>
            {isBusy ? "Creating..." : "Create Request"}
          </button>
        </div>
      </form>
    </ModalFrame>
  );
}
