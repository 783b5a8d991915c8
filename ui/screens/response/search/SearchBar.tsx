// The bar over the response body while searching it: the query, where to look (keys, values or
// both, for a JSON body), the case toggle, the count and the steps between matches. Enter goes to
// the next match, Shift+Enter to the previous one, Escape closes the bar.

import { ChevronDown, ChevronUp, X } from "lucide-react";
import type { KeyboardEvent, Ref } from "react";
import type { SearchScope } from "../../../core";
import type { BodySearchState } from "./useBodySearch";

const SCOPES: ReadonlyArray<[SearchScope, string]> = [
  ["keys", "Keys"],
  ["values", "Values"],
  ["both", "Both"],
];

const TOGGLE =
  "rounded-md px-2 py-0.5 text-xs font-medium transition-colors focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:outline-none";
const TOGGLE_ON = `${TOGGLE} bg-brand/10 text-brand dark:bg-brand/30 dark:text-blue-400`;
const TOGGLE_OFF = `${TOGGLE} text-gray-600 hover:bg-gray-100 dark:text-gray-300 dark:hover:bg-gray-800`;
const ICON_BUTTON =
  "rounded-md p-1 text-gray-600 transition-colors hover:bg-gray-100 focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:outline-none disabled:opacity-50 dark:text-gray-300 dark:hover:bg-gray-800";

/** "3 of 120", "No matches", or where the count still grows, "3 of 120+". */
export function countLabel({ query, progress, current, failure }: BodySearchState): string {
  if (failure) return failure;
  if (!query) return "";
  if (progress.count === 0) return progress.done ? "No matches" : "Searching…";
  const more = progress.done ? "" : "+";
  return `${current ? current.index + 1 : 0} of ${progress.count.toLocaleString("en-US")}${more}`;
}

interface SearchBarProps {
  state: BodySearchState;
  isJson: boolean;
  inputRef: Ref<HTMLInputElement>;
  onClose: () => void;
}

export function SearchBar({ state, isJson, inputRef, onClose }: SearchBarProps) {
  const { input, setInput, progress } = state;
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    } else if (event.key === "Enter") {
      event.preventDefault();
      if (event.shiftKey) state.previous();
      else state.next();
    }
  };
  return (
    <div
      role="search"
      aria-label="Search the response"
      onKeyDown={onKeyDown}
      className="flex shrink-0 flex-wrap items-center gap-2 border-b border-gray-200 bg-white px-3 py-1.5 font-sans dark:border-gray-800 dark:bg-gray-900"
    >
      <input
        ref={inputRef}
        type="text"
        aria-label="Search response"
        placeholder="Search response"
        value={input.text}
        onChange={(event) => setInput({ ...input, text: event.target.value })}
        className="w-56 rounded-md border border-gray-500 bg-white px-2 py-1 text-xs outline-none focus:ring-2 focus:ring-blue-500 dark:bg-gray-800 dark:text-gray-200"
      />
      {isJson && (
        <div role="group" aria-label="Search in" className="flex items-center gap-1">
          {SCOPES.map(([scope, label]) => (
            <button
              key={scope}
              type="button"
              aria-pressed={input.scope === scope}
              onClick={() => setInput({ ...input, scope })}
              className={input.scope === scope ? TOGGLE_ON : TOGGLE_OFF}
            >
              {label}
            </button>
          ))}
        </div>
      )}
      <button
        type="button"
        aria-pressed={input.caseSensitive}
        title={input.caseSensitive ? "Upper and lower case differ" : "Upper and lower case are the same"}
        onClick={() => setInput({ ...input, caseSensitive: !input.caseSensitive })}
        className={input.caseSensitive ? TOGGLE_ON : TOGGLE_OFF}
      >
        Match case
      </button>
      <span role="status" className="min-w-20 text-xs text-gray-600 tabular-nums dark:text-gray-300">
        {countLabel(state)}
      </span>
      <button
        type="button"
        aria-label="Previous match"
        title="Previous match (Shift+Enter)"
        disabled={progress.count === 0}
        onClick={state.previous}
        className={ICON_BUTTON}
      >
        <ChevronUp size={14} aria-hidden="true" />
      </button>
      <button
        type="button"
        aria-label="Next match"
        title="Next match (Enter)"
        disabled={progress.count === 0}
        onClick={state.next}
        className={ICON_BUTTON}
      >
        <ChevronDown size={14} aria-hidden="true" />
      </button>
      <button type="button" aria-label="Close search" title="Close (Escape)" onClick={onClose} className={ICON_BUTTON}>
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
