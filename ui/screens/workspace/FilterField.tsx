// The sidebar's filter field, with its magnifier drawn inside the field's left padding. Ctrl+K
// puts the focus in it.
import { useRef } from "react";
import { SearchIcon } from "../shared/icons";
import { focusAndSelect, useShortcutCommand } from "../shared/shortcuts/shortcutCommands";

export function FilterField({ value, onChange }: { value: string; onChange: (text: string) => void }) {
  const fieldRef = useRef<HTMLInputElement>(null);
  useShortcutCommand("focusRequestFilter", () => focusAndSelect(fieldRef.current));
  return (
    <div className="relative">
      <SearchIcon size={14} aria-hidden="true" className="pointer-events-none absolute top-2 left-2.5 text-gray-400" />
      <input
        ref={fieldRef}
        type="text"
        aria-label="Filter requests"
        placeholder="Filter..."
        value={value}
        onChange={(event) => onChange(event.target.value)}
        className="w-full rounded-lg border border-gray-500 bg-white py-1.5 pr-3 pl-8 text-xs transition-colors outline-none focus:border-brand dark:border-gray-500 dark:bg-gray-800 dark:text-gray-200"
      />
    </div>
  );
}
