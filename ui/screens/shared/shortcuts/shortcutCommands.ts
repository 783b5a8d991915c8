// What a shortcut asks of a view that holds the thing it acts on: the sidebar opens its New
// Request dialog, the URL bar takes the focus. Each view listens for its commands while it is
// on screen, so the keyboard layer needs no reference to it; a command nobody listens for (Ctrl+L
// with no request open) does nothing.
import { useEffect, useRef } from "react";

export type ShortcutCommand = "newRequest" | "newProject" | "focusUrl" | "focusRequestFilter" | "focusProjectSearch";

const listeners = new Map<ShortcutCommand, Set<() => void>>();

/** Runs the command in every view listening for it; false when none is. */
export function runShortcutCommand(command: ShortcutCommand): boolean {
  const current = [...(listeners.get(command) ?? [])];
  for (const listener of current) listener();
  return current.length > 0;
}

/** Runs `handler` (its latest version) whenever the command is given, while the view is mounted. */
export function useShortcutCommand(command: ShortcutCommand, handler: () => void): void {
  const handlerRef = useRef(handler);
  useEffect(() => {
    handlerRef.current = handler;
  });

  useEffect(() => {
    const listener = () => handlerRef.current();
    const set = listeners.get(command) ?? new Set();
    set.add(listener);
    listeners.set(command, set);
    return () => {
      set.delete(listener);
    };
  }, [command]);
}

/** Focuses the field and selects its text, so typing replaces it (as Ctrl+L in a browser). */
export function focusAndSelect(field: HTMLInputElement | null): void {
  if (!field) return;
  field.focus();
  field.select();
}
