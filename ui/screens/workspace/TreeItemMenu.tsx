// The menu of a row of the sidebar's tree, drawn in the floating layer under its "…" button: a
// folder can be renamed, moved or deleted, a request moved. While it is open a transparent layer
// covers the window, so the first click outside only closes it.
import { useEffect, useRef } from "react";
import { FLOATING_LAYER_LOOK, FloatingLayer } from "../shared/FloatingLayer";
import { DeleteIcon, MoveToIcon, RenameIcon } from "../shared/icons";
import { useEscapeKey } from "../shared/useEscapeKey";
import { useFloatingPlacement } from "../shared/useFloatingPlacement";

export interface TreeItemMenuProps {
  anchor: HTMLElement | null;
  kind: "folder" | "request";
  onClose: () => void;
  onRename: () => void;
  onMove: () => void;
  onDelete: () => void;
}

const entry = "flex w-full items-center gap-2 px-4 py-2 text-left text-sm transition-colors focus:outline-none";
const plainEntry = `${entry} text-gray-700 hover:bg-brand/5 hover:text-brand focus:bg-brand/5 dark:text-gray-200 dark:hover:bg-gray-700 dark:focus:bg-gray-700`;

export function TreeItemMenu({ anchor, kind, onClose, onRename, onMove, onDelete }: TreeItemMenuProps) {
  const { refs, floatingStyles } = useFloatingPlacement({
    isOpen: true,
    placement: "bottom-end",
    maxHeight: 200,
    reference: anchor,
  });
  const menu = useRef<HTMLDivElement | null>(null);
  useEscapeKey(onClose);
  // The keyboard starts on the first entry, and Up and Down go through them.
  useEffect(() => {
    menu.current?.querySelector<HTMLElement>("[role=menuitem]")?.focus();
  }, []);
  const step = (by: number) => {
    const items = [...(menu.current?.querySelectorAll<HTMLElement>("[role=menuitem]") ?? [])];
    const at = items.indexOf(document.activeElement as HTMLElement);
    items[(at + by + items.length) % items.length]?.focus();
  };
  const act = (action: () => void) => () => {
    onClose();
    action();
  };

  return (
    <FloatingLayer>
      <div
        className={`fixed inset-0 ${FLOATING_LAYER_LOOK} cursor-default`}
        onClick={(event) => {
          event.stopPropagation();
          onClose();
        }}
      />
      <div
        ref={(element) => {
          menu.current = element;
          refs.setFloating(element);
        }}
        role="menu"
        style={floatingStyles}
        onKeyDown={(event) => {
          if (event.key === "ArrowDown" || event.key === "ArrowUp") {
            event.preventDefault();
            step(event.key === "ArrowDown" ? 1 : -1);
          } else if (event.key === "Tab") {
            event.preventDefault();
            onClose();
          }
        }}
        className={`${FLOATING_LAYER_LOOK} w-40 overflow-y-auto rounded-xl border border-brand/10 bg-white py-1 shadow-lg dark:bg-gray-800`}
      >
        {kind === "folder" && (
          <button type="button" role="menuitem" onClick={act(onRename)} className={plainEntry}>
            <RenameIcon size={16} aria-hidden="true" />
            Rename
          </button>
        )}
        <button type="button" role="menuitem" onClick={act(onMove)} className={plainEntry}>
          <MoveToIcon size={16} aria-hidden="true" />
          Move to…
        </button>
        {kind === "folder" && (
          <>
            <div role="separator" className="mx-2 h-px bg-gray-100 dark:bg-gray-700" />
            <button
              type="button"
              role="menuitem"
              onClick={act(onDelete)}
              className={`${entry} text-red-700 hover:bg-red-50 focus:bg-red-50 dark:text-red-400 dark:hover:bg-gray-700 dark:focus:bg-gray-700`}
            >
              <DeleteIcon size={16} aria-hidden="true" />
              Delete
            </button>
          </>
        )}
      </div>
    </FloatingLayer>
  );
}
