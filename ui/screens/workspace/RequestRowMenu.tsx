// The menu of a request row, drawn in the floating layer: under the row's "…" button, or where
// the pointer was when the row was right-clicked. It looks like a project card's menu, with the
// entries given as a list, so more can be added without touching the menu; an entry that cannot
// be undone stands last, in red, under a line.
//
// While it is open a transparent layer covers the window, so the first click (or right-click)
// outside only closes it. The focus moves to the first entry; arrows, Home and End move between
// the entries, Enter or Space chooses one, and Escape or Tab closes the menu and gives the focus
// back to where it came from. Before an entry runs, the focus is given back too, so a dialog
// the entry opens returns it there when it closes.
import { Fragment, useEffect, useRef, type ComponentType, type KeyboardEvent } from "react";
import type { ReferenceType } from "@floating-ui/react-dom";
import { FLOATING_LAYER_LOOK, FloatingLayer } from "../shared/FloatingLayer";
import { useFloatingPlacement } from "../shared/useFloatingPlacement";

export interface RowMenuItem {
  label: string;
  icon: ComponentType<{ size?: number; className?: string; "aria-hidden"?: boolean | "true" | "false" }>;
  onSelect: () => void;
  /** The key that does the same from the list: as shown at the entry's end, and its name. */
  shortcut?: { shown: string; keys: string };
  /** What cannot be undone: drawn in red, under a line. */
  destructive?: boolean;
}

export interface RequestRowMenuProps {
  /** The menu's accessible name. */
  label: string;
  items: readonly RowMenuItem[];
  /** The "…" button, or the point the pointer right-clicked (a virtual element). */
  anchor: ReferenceType | null;
  /** Whether the menu opens at a point (below and to the right of it) or under a button. */
  atPoint: boolean;
  /** Puts the focus back where it was before the menu opened. */
  returnFocus: () => void;
  onClose: () => void;
}

const MENU_MAX_HEIGHT = 240;

const entry =
  "flex w-full items-center gap-2 px-4 py-2 text-left text-sm transition-colors focus:outline-none focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:ring-inset";
const plainEntry = `${entry} text-gray-600 hover:bg-brand/5 hover:text-brand focus-visible:bg-brand/5 focus-visible:text-brand dark:text-gray-200 dark:hover:bg-gray-700 dark:hover:text-white dark:focus-visible:bg-gray-700 dark:focus-visible:text-white`;
const destructiveEntry = `${entry} text-red-600 hover:bg-red-50 hover:text-red-700 focus-visible:bg-red-50 focus-visible:text-red-700 dark:text-red-400 dark:hover:bg-red-900/20 dark:hover:text-red-300 dark:focus-visible:bg-red-900/20 dark:focus-visible:text-red-300`;

export function RequestRowMenu({ label, items, anchor, atPoint, returnFocus, onClose }: RequestRowMenuProps) {
  const { refs, floatingStyles } = useFloatingPlacement({
    isOpen: true,
    placement: atPoint ? "bottom-start" : "bottom-end",
    maxHeight: MENU_MAX_HEIGHT,
    reference: anchor,
  });
  const menuRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    menuRef.current?.querySelector<HTMLElement>("[role=menuitem]")?.focus();
  }, []);

  const close = () => {
    returnFocus();
    onClose();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const entries = [...(menuRef.current?.querySelectorAll<HTMLElement>("[role=menuitem]") ?? [])];
    const at = entries.indexOf(document.activeElement as HTMLElement);
    const focusAt = (index: number) => entries[(index + entries.length) % entries.length]?.focus();
    switch (event.key) {
      case "ArrowDown":
        focusAt(at + 1);
        break;
      case "ArrowUp":
        focusAt(at < 0 ? -1 : at - 1);
        break;
      case "Home":
        focusAt(0);
        break;
      case "End":
        focusAt(-1);
        break;
      case "Escape":
      case "Tab":
        close();
        break;
      default:
        return;
    }
    event.preventDefault();
    event.stopPropagation();
  };

  return (
    <FloatingLayer>
      <div
        data-testid="menu-cover"
        className={`fixed inset-0 ${FLOATING_LAYER_LOOK} cursor-default`}
        onClick={(event) => {
          event.stopPropagation();
          onClose();
        }}
        onContextMenu={(event) => {
          event.preventDefault();
          onClose();
        }}
      />
      <div
        ref={(menu) => {
          menuRef.current = menu;
          refs.setFloating(menu);
        }}
        role="menu"
        aria-label={label}
        style={floatingStyles}
        onClick={(event) => event.stopPropagation()}
        onContextMenu={(event) => event.preventDefault()}
        onKeyDown={onKeyDown}
        className={`${FLOATING_LAYER_LOOK} w-44 overflow-y-auto rounded-xl border border-brand/10 bg-white py-1 shadow-lg dark:border-gray-700 dark:bg-gray-800`}
      >
        {items.map((item) => {
          const Icon = item.icon;
          return (
            <Fragment key={item.label}>
              {item.destructive && <div role="separator" className="mx-2 my-1 h-px bg-gray-100 dark:bg-gray-700" />}
              <button
                type="button"
                role="menuitem"
                tabIndex={-1}
                aria-keyshortcuts={item.shortcut?.keys}
                onClick={() => {
                  close();
                  item.onSelect();
                }}
                className={item.destructive ? destructiveEntry : plainEntry}
              >
                <Icon size={16} aria-hidden="true" />
                {item.label}
                {item.shortcut && (
                  <span aria-hidden="true" className="ml-auto text-xs text-gray-600 dark:text-gray-300">
                    {item.shortcut.shown}
                  </span>
                )}
              </button>
            </Fragment>
          );
        })}
      </div>
    </FloatingLayer>
  );
}
