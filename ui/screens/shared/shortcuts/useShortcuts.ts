// The keyboard layer: one listener on the window runs the shortcuts of the table. It listens on
// the way down and stops a key it runs there, so no field acts on it as well (the JSON editor
// would indent on Ctrl+Tab), and prevents its default, so the page does nothing else with it
// either (in a text field WebKitGTK takes Ctrl+/ as Select All, as GTK's own fields do:
// https://docs.gtk.org/gtk3/signal.TextView.select-all.html).
// Nothing runs while a modal dialog or a menu or list is open: those keep the keyboard to
// themselves, and a shortcut acting behind them would change what they were opened for.
import { useEffect } from "react";
import { matchesKeys } from "./keyCombination";
import { SHORTCUTS, type Shortcut } from "./shortcuts";

const HOLDS_THE_KEYBOARD = '[role="dialog"][aria-modal="true"], [role="alertdialog"], [role="menu"], [role="listbox"]';

/** Whether a modal dialog, a menu or an open list is on screen; the hidden home layer's don't count. */
export function somethingHoldsTheKeyboard(): boolean {
  return [...document.querySelectorAll(HOLDS_THE_KEYBOARD)].some((element) => !element.closest("[inert]"));
}

export function shortcutFor(event: KeyboardEvent, table: readonly Shortcut[] = SHORTCUTS): Shortcut | undefined {
  return table.find((shortcut) => shortcut.action && matchesKeys(shortcut.keys, event));
}

export function useShortcuts(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.isComposing) return;
      const shortcut = shortcutFor(event);
      if (!shortcut?.action || somethingHoldsTheKeyboard()) return;
      event.preventDefault();
      event.stopPropagation();
      shortcut.action();
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, []);
}
