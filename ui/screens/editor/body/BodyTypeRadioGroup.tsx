// The row of body-type radios. Choosing one only sets the type: the body text stays as it is and
// nothing is saved until the request is. The radios are drawn by the interface: the engine's own
// are solid white discs in the dark theme. A chosen radio is a thick ring in the brand colour.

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
              className="size-4 shrink-0 cursor-pointer appearance-none rounded-full border border-gray-500 bg-white transition-colors checked:border-[5px] checked:border-brand dark:border-gray-400 dark:bg-gray-900 dark:checked:border-blue-400"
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
