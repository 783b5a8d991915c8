// A row's on/off box, drawn by the interface: the engine's own check box stays white in the dark
// theme, where it would glare in every row.
import { CheckBoxMarkIcon } from "../../shared/icons";

export interface RowSwitchProps {
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
  /** Shown but not changeable, as in a table that cannot be written now. */
  disabled?: boolean;
}

export function RowSwitch({ label, checked, onChange, disabled = false }: RowSwitchProps) {
  return (
    <span className="relative inline-flex size-4 align-middle">
      <input
        type="checkbox"
        aria-label={label}
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.target.checked)}
        className="peer size-4 cursor-pointer appearance-none disabled:cursor-not-allowed rounded border border-gray-500 bg-white transition-colors checked:border-brand checked:bg-brand dark:border-gray-400 dark:bg-gray-900 dark:checked:border-blue-500 dark:checked:bg-blue-500"
      />
      <CheckBoxMarkIcon
        size={12}
        strokeWidth={3}
        aria-hidden="true"
        className="pointer-events-none absolute top-0.5 left-0.5 hidden text-white peer-checked:block"
      />
    </span>
  );
}
