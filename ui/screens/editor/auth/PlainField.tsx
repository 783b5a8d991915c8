// A labelled one-line text field of the Authorization section, with its `{{name}}` coloured.
import { useId } from "react";
import type { VariableScope } from "../../../core";
import { NO_SCOPES } from "../../shared/variables/noScopes";
import { VariableInput } from "../../shared/variables/VariableInput";
import { authInput, authLabel } from "./fieldStyles";

export interface PlainFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  scopes?: readonly VariableScope[];
}

export function PlainField({ label, value, onChange, placeholder, scopes = NO_SCOPES }: PlainFieldProps) {
  const id = useId();
  return (
    <div>
      <label htmlFor={id} className={authLabel}>
        {label}
      </label>
      <VariableInput
        scopes={scopes}
        id={id}
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
        spellCheck={false}
        autoComplete="off"
        className={`block ${authInput}`}
      />
    </div>
  );
}
