// Ctrl+F (Meta+F) opens the response search while a body is shown: from inside the response pane,
// and from anywhere else in the window that is not a text field or editor of its own (the URL,
// the body editor and dialogs keep the key for themselves). Only the lower-case key counts.
import { useEffect, useRef, type RefObject } from "react";

function isEditable(element: Element | null): boolean {
  if (!element) return false;
  return (
    element.closest("input, textarea, select, [contenteditable=''], [contenteditable='true'], [role='textbox']") !==
    null
  );
}

export function isSearchShortcut(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey">): boolean {
  return (event.ctrlKey || event.metaKey) && !event.altKey && event.key === "f";
}

/** Calls `onOpen` on Ctrl+F when the key belongs to the response pane holding `paneRef`. */
export function useSearchShortcut(paneRef: RefObject<HTMLElement | null>, onOpen: () => void): void {
  const openRef = useRef(onOpen);
  useEffect(() => {
    openRef.current = onOpen;
  });

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isSearchShortcut(event) || event.defaultPrevented) return;
      const target = event.target instanceof Element ? event.target : null;
      const pane = paneRef.current?.closest("section") ?? paneRef.current;
      const inPane = target !== null && pane?.contains(target) === true;
      if (!inPane && (isEditable(target) || target?.closest("[role='dialog']"))) return;
      event.preventDefault();
      openRef.current();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [paneRef]);
}
