// The raw body: a plain text field over the same body text as the JSON editor, so what it holds
// is what Send sends and Save stores. It takes the editors' font size, and wraps long lines when
// word wrap is on; off, they scroll sideways.
import { useEditorLook } from "../../shared/editorLook";

export interface RawBodyEditorProps {
  value: string;
  onChange: (text: string) => void;
}

export function RawBodyEditor({ value, onChange }: RawBodyEditorProps) {
  const { fontSize, lineHeight, wordWrap } = useEditorLook();
  return (
    <textarea
      aria-label="Raw body"
      wrap={wordWrap ? "soft" : "off"}
      style={{ fontSize, lineHeight: `${lineHeight}px` }}
      value={value}
      onChange={(event) => onChange(event.target.value)}
      placeholder="Raw text content..."
      spellCheck={false}
      className={`h-64 w-full rounded border border-gray-500 bg-white p-2 font-mono ${wordWrap ? "whitespace-pre-wrap" : "overflow-x-auto whitespace-pre"} text-gray-900 focus:border-brand focus:ring-1 focus:ring-brand focus:outline-none dark:border-gray-500 dark:bg-gray-900 dark:text-gray-200`}
    />
  );
}
