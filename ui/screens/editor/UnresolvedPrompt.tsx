// Asked before a send whose request names variables no active scope defines: which names, and
// whether to send them as typed. Enter (the focused "Send anyway") sends; Escape or Cancel does not.
import { buttonRow, primaryButton, secondaryButton } from "../shared/formStyles";
import { WarningIcon } from "../shared/icons";
import { ModalFrame } from "../shared/ModalFrame";

/** "1 unresolved variable: host", "2 unresolved variables: host, token". */
export function unresolvedText(names: readonly string[]): string {
  return `${names.length} unresolved ${names.length === 1 ? "variable" : "variables"}: ${names.join(", ")}`;
}

export interface UnresolvedPromptProps {
  names: readonly string[];
  onSend: () => void;
  onCancel: () => void;
}

export function UnresolvedPrompt({ names, onSend, onCancel }: UnresolvedPromptProps) {
  return (
    <ModalFrame
      title="Send with unresolved variables?"
      icon={<WarningIcon size={24} aria-hidden="true" className="text-amber-500" />}
      compact
      onClose={onCancel}
    >
      <p data-testid="unresolved-variables" className="mb-2 break-words font-medium text-gray-800 dark:text-white">
        {unresolvedText(names)}
      </p>
      <p className="mb-6 text-sm text-gray-600 dark:text-gray-300">
        {names.length === 1
          ? "No base variable or active environment defines it, so it would be sent as typed, braces included."
          : "No base variable or active environment defines them, so they would be sent as typed, braces included."}
      </p>
      <div className={buttonRow}>
        <button type="button" onClick={onCancel} className={secondaryButton}>
          Cancel
        </button>
        <button type="button" autoFocus onClick={onSend} className={primaryButton}>
          Send anyway
        </button>
      </div>
    </ModalFrame>
  );
}
