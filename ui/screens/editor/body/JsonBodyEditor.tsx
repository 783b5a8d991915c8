// The JSON body: the code editor with a border that turns red while the text, with its variables
// resolved, does not parse.
// Each time it is shown the border starts grey, whatever the text; the empty text counts as
// invalid once edited to it.

import { useCallback } from "react";
import type { VariableScope } from "../../../core";
import { NO_SCOPES } from "../../shared/variables/noScopes";
import { JsonCodeEditor } from "./code/JsonCodeEditor";
import { useJsonValidity } from "./useJsonValidity";

export interface JsonBodyEditorProps {
  value: string;
  onChange: (text: string) => void;
  /** What `{{name}}` resolves to when the text is judged. */
  scopes?: readonly VariableScope[];
}

export function JsonBodyEditor({ value, onChange, scopes = NO_SCOPES }: JsonBodyEditorProps) {
  const [isValidJson, checkValidity] = useJsonValidity(scopes);
  const handleChange = useCallback(
    (text: string) => {
      onChange(text);
      checkValidity(text);
    },
    [onChange, checkValidity],
  );
  return (
    <div className="flex min-h-0 w-full flex-1 flex-col">
      <JsonCodeEditor value={value} onChange={handleChange} isValidJson={isValidJson} />
    </div>
  );
}
