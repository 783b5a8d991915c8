// A project card's menu. While it is open a transparent layer covers the window, so the first
// click outside the menu only closes it and never acts on what lies below.
import { notify } from "../../core";
import { DeleteIcon, ExportIcon } from "../shared/icons";

export interface ProjectCardMenuProps {
  onClose: () => void;
  onDelete: () => void;
}

const entry = "flex w-full items-center gap-2 px-4 py-2 text-left text-sm transition-colors";

export function ProjectCardMenu({ onClose, onDelete }: ProjectCardMenuProps) {
  return (
    <>
      <div
        data-testid="menu-cover"
        className="fixed inset-0 z-40 cursor-default"
        onClick={(event) => {
          event.stopPropagation();
          onClose();
        }}
      />
      <div
        role="menu"
        onClick={(event) => event.stopPropagation()}
        className="absolute top-12 right-0 z-50 w-40 overflow-hidden rounded-xl border border-brand/10 bg-white shadow-lg dark:bg-gray-800"
      >
        <button
          type="button"
          role="menuitem"
          onClick={() => {
            notify.success("Export not implemented yet");
            onClose();
          }}
          className={`${entry} text-gray-600 hover:bg-brand/5 hover:text-brand dark:text-gray-200`}
        >
          <ExportIcon size={16} aria-hidden="true" />
          Export
        </button>
        <div role="separator" className="mx-2 h-px bg-gray-100" />
        <button
          type="button"
          role="menuitem"
          onClick={() => {
            onDelete();
            onClose();
          }}
          className={`${entry} text-red-400 hover:text-red-600 dark:hover:text-red-500`}
        >
          <DeleteIcon size={16} aria-hidden="true" />
          Delete
        </button>
      </div>
    </>
  );
}
