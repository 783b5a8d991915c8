// The part of a request row that opens its menu: the "…" button at the row's end, shown while the
// pointer is over the row, while the row is selected or holds the focus, and while its menu is
// open (it is always in the Tab order, so the keyboard reaches it on every row); and the same
// menu on a right-click anywhere on the row, opened where the pointer is. Keys pressed on the row
// go to the list's own keys (F2, Delete). When the name typed in place goes away with the focus
// in it (Enter, Escape), the focus goes back to the row.
import { useEffect, useRef, useState, type MouseEvent, type ReactNode } from "react";
import type { ReferenceType } from "@floating-ui/react-dom";
import type { RequestRecord } from "../../core";
import { RowMenuIcon } from "../shared/icons";
import type { RequestActions } from "./RequestActions";
import { RequestRowMenu } from "./RequestRowMenu";

export interface RequestRowActionsProps {
  request: RequestRecord;
  actions: RequestActions;
  isActive: boolean;
  /** The row itself: its button, or while the name is typed, the row with the field. */
  children: ReactNode;
}

type OpenMenu = { anchor: ReferenceType; atPoint: boolean } | null;

/** A point on the screen as an element to place the menu against. */
function pointAt(x: number, y: number): ReferenceType {
  return { getBoundingClientRect: () => ({ x, y, top: y, left: x, right: x, bottom: y, width: 0, height: 0 }) };
}

const triggerLook =
  "absolute top-1/2 right-1 -translate-y-1/2 rounded p-1 text-gray-700 transition-opacity hover:bg-gray-300 focus:outline-none focus-visible:opacity-100 focus-visible:ring-2 focus-visible:ring-blue-500 aria-expanded:opacity-100 group-hover:opacity-100 group-focus-within:opacity-100 dark:text-gray-300 dark:hover:bg-gray-700";

export function RequestRowActions({ request, actions, isActive, children }: RequestRowActionsProps) {
  const [menu, setMenu] = useState<OpenMenu>(null);
  const frame = useRef<HTMLDivElement>(null);
  const trigger = useRef<HTMLButtonElement>(null);
  // Where the focus goes back to when the menu closes: the "…" button when it opened the menu,
  // else where the focus was (the row, when it was nowhere).
  const focusBefore = useRef<HTMLElement | null>(null);
  const renaming = actions.renamingId === request.id;

  const wasRenaming = useRef(renaming);
  useEffect(() => {
    const lostFocus = !document.activeElement || document.activeElement === document.body;
    if (wasRenaming.current && !renaming && lostFocus) frame.current?.querySelector("button")?.focus();
    wasRenaming.current = renaming;
  }, [renaming]);

  const open = (anchor: ReferenceType, atPoint: boolean) => {
    const focused = document.activeElement;
    if (!atPoint) focusBefore.current = trigger.current;
    else if (focused instanceof HTMLElement && focused !== document.body) focusBefore.current = focused;
    else focusBefore.current = frame.current?.querySelector("button") ?? null;
    setMenu({ anchor, atPoint });
  };

  const onContextMenu = (event: MouseEvent) => {
    if (renaming) return;
    event.preventDefault();
    // A context menu asked for from the keyboard has no pointer position: it opens at the button.
    if (event.clientX === 0 && event.clientY === 0 && trigger.current) open(trigger.current, false);
    else open(pointAt(event.clientX, event.clientY), true);
  };

  return (
    <div ref={frame} className="group relative" onContextMenu={onContextMenu} onKeyDown={actions.onListKeyDown}>
      {children}
      {!renaming && (
        <button
          ref={trigger}
          type="button"
          aria-label={`More actions for ${request.name}`}
          title="More actions"
          aria-haspopup="menu"
          aria-expanded={menu !== null}
          onClick={(event) => (menu ? setMenu(null) : open(event.currentTarget, false))}
          className={`${triggerLook} ${isActive ? "opacity-100" : "opacity-0"}`}
        >
          <RowMenuIcon size={16} aria-hidden="true" />
        </button>
      )}
      {menu && (
        <RequestRowMenu
          label={`Actions for ${request.name}`}
          items={actions.menuItems(request)}
          anchor={menu.anchor}
          atPoint={menu.atPoint}
          returnFocus={() => focusBefore.current?.focus()}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}
