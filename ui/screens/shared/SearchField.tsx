// A small search field with its magnifier drawn inside the field's left padding: the sidebar's
// request filter and the history's search.
import type { Ref } from "react";
import { SearchIcon } from "./icons";

interface SearchFieldProps {
  label: string;
  placeholder: string;
  value: string;
  onChange: (text: string) => void;
  inputRef?: Ref<HTMLInputElement>;
}

export function SearchField({ label, placeholder, value, onChange, inputRef }: SearchFieldProps) {
  return (
    <div className="relative">
      <SearchIcon size={14} aria-hidden="true" className="pointer-events-none absolute top-2 left-2.5 text-gray-400" />
      <input
        ref={inputRef}
        type="text"
        aria-label={label}
        placeholder={placeholder}
        value={value}
        onChange={(event) => onChange(event.target.value)}
        className="w-full rounded-lg border border-gray-500 bg-white py-1.5 pr-3 pl-8 text-xs transition-colors outline-none focus:border-brand dark:border-gray-500 dark:bg-gray-800 dark:text-gray-200"
      />
    </div>
  );
}
