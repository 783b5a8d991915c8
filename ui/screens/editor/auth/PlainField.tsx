// A labelled one-line text field of the Authorization section.
import { useId } from "react";
import { authInput, authLabel } from "./fieldStyles";

export interface PlainFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
}

export function PlainField({ label, value, onChange, placeholder }: PlainFieldProps) {
  const id = useId();
  return (
    <div>
      <label htmlFor={id} className={authLabel}>
        {label}
      </label>
      <input
        id={id}
        type="text"
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
        spellCheck={false}
        autoComplete="off"
        className={authInput}
      />
    </div>
  );
}
