// Mounts the body editors under a parent that holds the body text, body type and form rows in
// state, the way the request editor does, and records every value the editors hand up.

import { useState } from "react";
import { render } from "@testing-library/react";
import type { KeyValueRow, VariableScope } from "../../../ui/core";
import { BodyEditor, JsonCodeEditor } from "../../../ui/screens/editor/body";

export interface Handed {
  bodies: string[];
  bodyTypes: string[];
  formFields: KeyValueRow[][];
}

export function renderBodyEditor(
  initial: { body?: string; bodyType?: string; formFields?: KeyValueRow[]; scopes?: readonly VariableScope[] } = {},
) {
  const handed: Handed = { bodies: [], bodyTypes: [], formFields: [] };
  function Parent({ scopes }: { scopes?: readonly VariableScope[] }) {
    const [body, setBody] = useState(initial.body ?? "");
    const [bodyType, setBodyType] = useState(initial.bodyType ?? "none");
    const [formFields, setFormFields] = useState(initial.formFields ?? []);
    return (
      <BodyEditor
        body={body}
        setBody={(next) => {
          handed.bodies.push(next);
          setBody(next);
        }}
        bodyType={bodyType}
        setBodyType={(next) => {
          handed.bodyTypes.push(next);
          setBodyType(next);
        }}
        formFields={formFields}
        setFormFields={(next) => {
          handed.formFields.push(next);
          setFormFields(next);
        }}
        scopes={scopes}
      />
    );
  }
  const view = render(<Parent scopes={initial.scopes} />);
  /** Hands the editor other scopes, as picking another environment would. */
  const setScopes = (scopes: readonly VariableScope[]) => view.rerender(<Parent scopes={scopes} />);
  return { ...view, handed, setScopes };
}

export function renderCodeEditor(text: string, isValidJson = true) {
  const handed: string[] = [];
  function Parent() {
    const [value, setValue] = useState(text);
    return (
      <JsonCodeEditor
        value={value}
        onChange={(next) => {
          handed.push(next);
          setValue(next);
        }}
        isValidJson={isValidJson}
      />
    );
  }
  return { ...render(<Parent />), handed };
}
