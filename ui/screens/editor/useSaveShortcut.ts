// Ctrl+S (Meta+S on keyboards that have it) saves from anywhere in the window, whatever has the
// focus, even with a dialog open over the workspace. Only the lower-case key counts, so
// Ctrl+Shift+S is left alone.
import { useEffect, useRef } from "react";

export function isSaveShortcut(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey">): boolean {
  return (event.ctrlKey || event.metaKey) && event.key === "s";
}

export function useSaveShortcut(onSave: () => void): void {
  // The listener stays registered for the editor's whole life and always runs the latest save.
  const saveRef = useRef(onSave);
  useEffect(() => {
    saveRef.current = onSave;
  });

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isSaveShortcut(event)) return;
      event.preventDefault();
      saveRef.current();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}
