// The new-request dialog's method choice: one button per method in four columns. The chosen
// method is marked in blue; method colours are not used here. Choosing never submits the form.
import { useId } from "react";
import { fieldLabel } from "../shared/formStyles";
import { requestMethods } from "../shared/methods";

const shape = "rounded-lg border px-2 py-1.5 text-xs font-bold transition-colors";
const chosenLook =
  "border-blue-500 bg-blue-50 text-blue-600 ring-1 ring-blue-500 dark:bg-blue-900/30 dark:text-blue-400";
const otherLook =
  "border-gray-200 bg-white text-gray-600 hover:border-gray-300 dark:border-gray-700 dark:bg-gray-900 dark:text-gray-300 dark:hover:border-gray-500";

export function MethodGrid({ value, onChange }: { value: string; onChange: (method: string) => void }) {
  const labelId = useId();
  return (
    <div role="group" aria-labelledby={labelId}>
      <span id={labelId} className={fieldLabel}>
        Method
      </span>
      <div className="grid grid-cols-4 gap-2">
        {requestMethods.map((method) => (
          <button
            key={method}
            type="button"
            aria-pressed={method === value}
            onClick={() => onChange(method)}
            className={`${shape} ${method === value ? chosenLook : otherLook}`}
          >
            {method}
          </button>
        ))}
      </div>
    </div>
  );
}
