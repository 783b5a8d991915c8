// The sidebar's filter field. Ctrl+K puts the focus in it.
import { useRef } from "react";
import { SearchField } from "../shared/SearchField";
import { focusAndSelect, useShortcutCommand } from "../shared/shortcuts/shortcutCommands";

export function FilterField({ value, onChange }: { value: string; onChange: (text: string) => void }) {
  const fieldRef = useRef<HTMLInputElement>(null);
  useShortcutCommand("focusRequestFilter", () => focusAndSelect(fieldRef.current));
  return (
    <SearchField
      label="Filter requests"
      placeholder="Filter..."
      value={value}
      onChange={onChange}
      inputRef={fieldRef}
    />
  );
}
