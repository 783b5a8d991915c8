// The first card of the project panel; its content area opens the create dialog.
import { NewProjectIcon } from "../shared/icons";
import { cardFrame } from "./cardStyles";

export function NewProjectCard({ onCreate }: { onCreate: () => void }) {
  return (
    <div className={cardFrame}>
      <button
        type="button"
        onClick={onCreate}
        className="flex h-full w-full cursor-pointer flex-col items-center justify-center gap-2"
      >
        <NewProjectIcon size={48} aria-hidden="true" className="text-brand dark:text-blue-400" />
        <span className="text-gray-600 dark:text-gray-400">New project</span>
      </button>
    </div>
  );
}
