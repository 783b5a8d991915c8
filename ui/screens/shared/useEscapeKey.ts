// Runs an action when Escape is pressed anywhere in the window, while `enabled` holds. A key
// already handled by something else (its default prevented, e.g. an open dropdown list) is left
// alone, so Escape closes the innermost thing first.
import { useEffect } from "react";

export function useEscapeKey(onEscape: () => void, enabled = true): void {
  useEffect(() => {
    if (!enabled) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && !event.defaultPrevented) {
        event.preventDefault();
        onEscape();
      }
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [enabled, onEscape]);
}
