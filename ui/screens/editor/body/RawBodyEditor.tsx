// The raw body: the code editor without colours, over the same body text as the JSON editor, so
// what it holds is what Send sends and Save stores. Like the JSON editor it takes the editors'
// font size; unlike it, it wraps long lines when word wrap is on (off, they scroll sideways).

import { CodeEditor } from "./code/CodeEditor";

export interface RawBodyEditorProps {
  value: string;
  onChange: (text: string) => void;
}

export function RawBodyEditor({ value, onChange }: RawBodyEditorProps) {
  return (
    <CodeEditor
      value={value}
      onChange={onChange}
      label="Raw body"
      placeholder="Raw text content..."
      language="text"
      followsWordWrap
      testId="raw-code-editor"
      className="h-64 w-full overflow-hidden rounded border border-gray-500 bg-white text-gray-900 dark:border-gray-500 dark:bg-gray-900 dark:text-gray-200"
    />
  );
}
