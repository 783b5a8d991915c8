import { Check, Copy } from "lucide-react";

interface CopyResponseButtonProps {
  isCopied: boolean;
  onCopy: () => void;
  /** Why this body cannot be copied as text (a binary body, an image); the button is disabled then. */
  refusal?: string | null;
}

export function CopyResponseButton({ isCopied, onCopy, refusal = null }: CopyResponseButtonProps) {
  return (
    <button
      type="button"
      title={refusal ?? "Copy Response"}
      aria-label="Copy Response"
      aria-description={refusal ?? undefined}
      disabled={refusal !== null}
      onClick={onCopy}
      className="text-gray-500 transition-colors hover:text-blue-600 disabled:cursor-not-allowed disabled:opacity-40 disabled:hover:text-gray-500 dark:text-gray-400 dark:hover:text-blue-400 dark:disabled:hover:text-gray-400"
    >
      {isCopied ? (
        <Check size={14} aria-hidden="true" data-icon="check" />
      ) : (
        <Copy size={14} aria-hidden="true" data-icon="copy" />
      )}
    </button>
  );
}
