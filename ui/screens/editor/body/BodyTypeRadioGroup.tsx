// The row of body-type radios. Choosing one only sets the type: the body text stays as it is and
// nothing is saved until the request is.

import { bodyTypes } from "./bodyTypes";

interface BodyTypeRadioGroupProps {
  bodyType: string;
  setBodyType: (bodyType: string) => void;
}

export function BodyTypeRadioGroup({ bodyType, setBodyType }: BodyTypeRadioGroupProps) {
  return (
    <div role="radiogroup" aria-label="Body type" className="mb-4 flex flex-wrap items-center gap-4 text-xs">
      {bodyTypes.map(({ id, label }) => {
        const checked = bodyType === id;
        return (
          <label key={id} className="flex cursor-pointer items-center gap-1.5">
            <input
              type="radio"
              name="bodyType"
              value={id}
              checked={checked}
              onChange={() => setBodyType(id)}
              className="accent-brand"
            />
            <span
              className={checked ? "font-medium text-gray-900 dark:text-white" : "text-gray-500 dark:text-gray-400"}
            >
              {label}
            </span>
          </label>
        );
      })}
    </div>
  );
}
