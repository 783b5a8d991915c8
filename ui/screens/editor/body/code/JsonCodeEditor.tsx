// The JSON text editor: the code editor coloured by JSON token kind, in a box whose border turns
// red while the text is not valid JSON (the caller judges it). Its lines never wrap.

import { CodeEditor } from "./CodeEditor";

export interface JsonCodeEditorProps {
  value: string;
  onChange: (text: string) => void;
  isValidJson: boolean;
}

export function JsonCodeEditor({ value, onChange, isValidJson }: JsonCodeEditorProps) {
  const border = isValidJson ? "border-gray-500 dark:border-gray-500" : "border-red-500";
  return (
    <CodeEditor
      value={value}
      onChange={onChange}
      label="JSON body"
      language="json"
      // As before: a JSON body keeps its lines whole, and typing in one long line stays cheaper.
      followsWordWrap={false}
      testId="json-code-editor"
      className={`relative h-48 min-h-48 w-full flex-1 overflow-hidden rounded border bg-gray-50 text-gray-800 dark:bg-gray-900 dark:text-gray-200 ${border}`}
    />
  );
}
