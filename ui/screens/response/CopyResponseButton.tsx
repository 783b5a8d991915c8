import { Check, Copy } from "lucide-react";

export function CopyResponseButton({ isCopied, onCopy }: { isCopied: boolean; onCopy: () => void }) {
  return (
    <button
      type="button"
      title="Copy Response"
      aria-label="Copy Response"
      onClick={onCopy}
      className="text-gray-500 transition-colors hover:text-blue-600 dark:text-gray-400 dark:hover:text-blue-400"
    >
      {isCopied ? (
        <Check size={14} aria-hidden="true" data-icon="check" />
      ) : (
        <Copy size={14} aria-hidden="true" data-icon="copy" />
      )}
    </button>
  );
}
