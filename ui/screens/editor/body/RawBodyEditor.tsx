// The raw body: a plain text field over the same body text as the JSON editor, so what it holds
// is what Send sends and Save stores.

export interface RawBodyEditorProps {
  value: string;
  onChange: (text: string) => void;
}

export function RawBodyEditor({ value, onChange }: RawBodyEditorProps) {
  return (
    <textarea
      aria-label="Raw body"
      value={value}
      onChange={(event) => onChange(event.target.value)}
      placeholder="Raw text content..."
      spellCheck={false}
      className="h-64 w-full rounded border border-gray-500 bg-white p-2 font-mono text-sm text-gray-900 focus:border-brand focus:ring-1 focus:ring-brand focus:outline-none dark:border-gray-500 dark:bg-gray-900 dark:text-gray-200"
    />
  );
}
