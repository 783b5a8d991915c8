// A labelled field for a secret (token, password, key value): masked until the eye button beside
// it is pressed, so a shared screen does not show it by accident. Shown again it stays shown only
// while this field exists.
import { useId, useState } from "react";
import { HideSecretIcon, ShowSecretIcon } from "../../shared/icons";
import { authInput, authLabel } from "./fieldStyles";

export interface SecretFieldProps {
  label: string;
  /** What the show button names, e.g. "token" for "Show token". */
  secretName: string;
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
}

export function SecretField({ label, secretName, value, onChange, placeholder }: SecretFieldProps) {
  const id = useId();
  const [isShown, setIsShown] = useState(false);
  const toggleName = `${isShown ? "Hide" : "Show"} ${secretName}`;
  const Icon = isShown ? HideSecretIcon : ShowSecretIcon;
  return (
    <div>
      <label htmlFor={id} className={authLabel}>
        {label}
      </label>
      <div className="relative">
        <input
          id={id}
          type={isShown ? "text" : "password"}
          value={value}
          placeholder={placeholder}
          onChange={(event) => onChange(event.target.value)}
          spellCheck={false}
          autoComplete="off"
          className={`${authInput} pr-10 font-mono`}
        />
        <button
          type="button"
          aria-label={toggleName}
          title={toggleName}
          onClick={() => setIsShown((shown) => !shown)}
          className="absolute top-1/2 right-1.5 -translate-y-1/2 rounded-md p-1 text-gray-500 transition-colors hover:bg-gray-100 hover:text-gray-700 dark:text-gray-400 dark:hover:bg-gray-800 dark:hover:text-gray-200"
        >
          <Icon size={16} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}
