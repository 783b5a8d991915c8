// The editor's top row: the method picker and the URL in one address group, then Send (with
// Cancel beside it while a send is in flight), Copy as cURL and the save button. The URL colours
// its `{{name}}` tokens and explains them on hover. Ctrl+L puts the focus in the URL.
import { useRef, type ReactNode } from "react";
import type { VariableScope } from "../../core";
import { DropdownSelect } from "../shared/DropdownSelect";
import { CopyCurlIcon, SaveIcon, SendIcon } from "../shared/icons";
import { methodOptions } from "../shared/methods";
import { focusAndSelect, useShortcutCommand } from "../shared/shortcuts/shortcutCommands";
import { NO_SCOPES } from "../shared/variables/noScopes";
import { VariableInput } from "../shared/variables/VariableInput";

export interface UrlBarProps {
  method: string;
  url: string;
  isLoading: boolean;
  handleSend: () => void;
  handleSave: () => void;
  /** The draft differs from what is stored: the save button shows a dot and says so. */
  unsaved?: boolean;
  handleMethodChange: (method: string) => void;
  handleUrlChange: (url: string) => void;
  /** Ends the send in flight; the Cancel control shows only when this is given. */
  handleCancel?: () => void;
  isCancelling?: boolean;
  /** Offered pasted text first; true when it took it (a curl command), so it is not pasted. */
  handleUrlPaste?: (text: string) => boolean;
  /** Copies the request as a curl command; the button shows only when this is given. */
  handleCopyCurl?: () => void;
  /** The variables `{{name}}` in the URL resolves against. */
  scopes?: readonly VariableScope[];
}

export function UrlBar({
  method,
  url,
  isLoading,
  handleSend,
  handleSave,
  unsaved = false,
  handleMethodChange,
  handleUrlChange,
  handleCancel,
  isCancelling = false,
  handleUrlPaste,
  handleCopyCurl,
  scopes = NO_SCOPES,
}: UrlBarProps) {
  const urlRef = useRef<HTMLInputElement>(null);
  useShortcutCommand("focusUrl", () => focusAndSelect(urlRef.current));
  return (
    <div className="flex items-center gap-2 border-b border-gray-200 p-4 dark:border-gray-800">
      <div className="flex min-w-0 flex-1 items-center rounded-lg border border-gray-500 bg-gray-50 p-1 transition-colors focus-within:border-blue-500 focus-within:bg-white dark:bg-gray-800 dark:focus-within:bg-gray-900">
        <DropdownSelect
          value={method}
          onChange={handleMethodChange}
          options={methodOptions}
          ariaLabel="Method"
          className="w-32 shrink-0 font-bold"
        />
        <div aria-hidden="true" className="mx-2 h-6 w-px shrink-0 bg-gray-300 dark:bg-gray-600" />
        {/* Not inside a form, so Enter here submits nothing. */}
        <VariableInput
          ref={urlRef}
          scopes={scopes}
          wrapperClassName="min-w-0 flex-1"
          aria-label="Request URL"
          placeholder="Enter request URL"
          value={url}
          onChange={(event) => handleUrlChange(event.target.value)}
          onPaste={(event) => {
            if (handleUrlPaste?.(event.clipboardData.getData("text/plain"))) event.preventDefault();
          }}
          spellCheck={false}
          autoCapitalize="off"
          autoComplete="off"
          autoCorrect="off"
          className="block w-full bg-transparent text-sm text-gray-700 outline-none dark:text-gray-200"
        />
      </div>
      <button
        type="button"
        onClick={handleSend}
        disabled={isLoading}
        className="flex shrink-0 items-center gap-2 rounded-lg bg-brand px-6 py-2 font-bold text-white shadow-sm transition-all enabled:hover:bg-brand/90 enabled:active:scale-95 disabled:cursor-not-allowed disabled:opacity-50"
      >
        <SendIcon size={16} fill="currentColor" aria-hidden="true" />
        {isLoading ? "Sending..." : "Send"}
      </button>
      {isLoading && handleCancel && (
        <button
          type="button"
          onClick={handleCancel}
          disabled={isCancelling}
          className="shrink-0 rounded-lg border border-gray-300 px-4 py-2 font-medium text-gray-600 transition-colors enabled:hover:bg-gray-100 disabled:cursor-not-allowed disabled:opacity-50 dark:border-gray-600 dark:text-gray-300 dark:enabled:hover:bg-gray-800"
        >
          Cancel
        </button>
      )}
      {handleCopyCurl && (
        <IconButton label="Copy as cURL" onClick={handleCopyCurl}>
          <CopyCurlIcon size={20} aria-hidden="true" />
        </IconButton>
      )}
      <IconButton
        label="Save Request"
        title={unsaved ? "Save Request (unsaved changes)" : "Save Request"}
        onClick={handleSave}
        unsaved={unsaved}
      >
        <SaveIcon size={20} aria-hidden="true" />
        {unsaved && <span aria-hidden="true" className="absolute top-1 right-1 h-2 w-2 rounded-full bg-amber-500" />}
      </IconButton>
    </div>
  );
}

interface IconButtonProps {
  label: string;
  /** The tooltip, when it says more than the label. */
  title?: string;
  onClick: () => void;
  /** Set only on the save button: whether the request has unsaved changes. */
  unsaved?: boolean;
  children: ReactNode;
}

/** An icon-only button at the end of the row, named by its tooltip. */
function IconButton({ label, title = label, onClick, unsaved, children }: IconButtonProps) {
  return (
    <button
      type="button"
      title={title}
      aria-label={label}
      data-unsaved={unsaved}
      onClick={onClick}
      className="relative shrink-0 rounded-lg p-2 text-gray-500 transition-colors hover:bg-gray-100 hover:text-brand dark:text-gray-400 dark:hover:bg-gray-800"
    >
      {children}
    </button>
  );
}
