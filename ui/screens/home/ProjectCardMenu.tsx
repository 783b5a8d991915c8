// A project card's menu, drawn in the floating layer under its button (or above it, when the card
// sits too low in the window). While it is open a transparent layer covers the window, so the
// first click outside the menu only closes it and never acts on what lies below.
import { FLOATING_LAYER_LOOK, FloatingLayer } from "../shared/FloatingLayer";
import { DeleteIcon, ExportIcon } from "../shared/icons";
import { useFloatingPlacement } from "../shared/useFloatingPlacement";

export interface ProjectCardMenuProps {
  /** The menu button the menu opens from. */
  anchor: HTMLElement | null;
  onClose: () => void;
  onExport: () => void;
  onDelete: () => void;
}

const MENU_MAX_HEIGHT = 240;

const entry = "flex w-full items-center gap-2 px-4 py-2 text-left text-sm transition-colors";

export function ProjectCardMenu({ anchor, onClose, onExport, onDelete }: ProjectCardMenuProps) {
  const { refs, floatingStyles } = useFloatingPlacement({
    isOpen: true,
    placement: "bottom-end",
    maxHeight: MENU_MAX_HEIGHT,
    reference: anchor,
  });
  return (
    <FloatingLayer>
      <div
        data-testid="menu-cover"
        className={`fixed inset-0 ${FLOATING_LAYER_LOOK} cursor-default`}
        onClick={(event) => {
          event.stopPropagation();
          onClose();
        }}
      />
      <div
        ref={refs.setFloating}
        role="menu"
        style={floatingStyles}
        onClick={(event) => event.stopPropagation()}
        className={`${FLOATING_LAYER_LOOK} w-40 overflow-y-auto rounded-xl border border-brand/10 bg-white shadow-lg dark:bg-gray-800`}
      >
        <button
          type="button"
          role="menuitem"
          onClick={() => {
            onExport();
            onClose();
          }}
          className={`${entry} text-gray-600 hover:bg-brand/5 hover:text-brand dark:text-gray-200`}
        >
          <ExportIcon size={16} aria-hidden="true" />
          Export
        </button>
        <div role="separator" className="mx-2 h-px bg-gray-100 dark:bg-gray-700" />
        <button
          type="button"
          role="menuitem"
          onClick={() => {
            onDelete();
            onClose();
          }}
          className={`${entry} text-red-600 hover:text-red-700 dark:text-red-400 dark:hover:text-red-300`}
        >
          <DeleteIcon size={16} aria-hidden="true" />
          Delete
        </button>
      </div>
    </FloatingLayer>
  );
}
