import { useCallback, useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from "react";
import { defaultSettings, settingsController, settingsStore, type SettingsState } from "../../core";
import { useStore } from "../shared/useStore";

const PANE_HEIGHT_SETTING = "response_pane_height";
const MIN_PANE_HEIGHT = 100;
/** The pane never grows to within this distance of the window's top. */
const ROOM_ABOVE_PANE = 200;

const selectStoredHeight = (state: SettingsState) => state.settings[PANE_HEIGHT_SETTING];

// The heights are written one after another, so the one stored is that of the last drag even when
// drags follow each other faster than the writes (the host may run two writes at once).
let lastWrite: Promise<unknown> = Promise.resolve();
function keepHeight(height: number): void {
  lastWrite = lastWrite.then(() => settingsController.updateSetting(PANE_HEIGHT_SETTING, height));
}

/**
 * The height a new editor's pane starts at: the one the user last dragged to (kept in the
 * settings), else the built-in one. A stored height that this window cannot hold within the drag
 * limits is brought down to them, so a height dragged in a tall window does not squeeze the
 * sections to nothing in a short one.
 */
export function startingPaneHeight(stored: unknown, windowHeight: number): number {
  const wanted =
    typeof stored === "number" && Number.isFinite(stored) && stored > 0 ? stored : defaultSettings[PANE_HEIGHT_SETTING];
  return Math.max(MIN_PANE_HEIGHT, Math.min(wanted, windowHeight - ROOM_ABOVE_PANE));
}

/**
 * The pane's height and the drag that sets it. While dragging, the pointer is followed anywhere in
 * the window: the height becomes the distance from the pointer to the window's bottom edge when
 * that lies within the limits, and a movement outside them is ignored (the height stays where it
 * last was, it is not moved to the limit). Releasing the button anywhere ends the drag and keeps
 * the height in the settings, so the next editor, also after a restart, opens at it.
 */
export function usePaneResize() {
  const stored = useStore(settingsStore, selectStoredHeight);
  // Until the user drags, the pane follows the stored height (the settings may load after the
  // editor opens); from then on the dragged height holds for this editor.
  const [dragged, setDragged] = useState<number | null>(null);
  const [isResizing, setIsResizing] = useState(false);
  const height = dragged ?? startingPaneHeight(stored, window.innerHeight);
  const heightRef = useRef(height);
  heightRef.current = height;

  useEffect(() => {
    if (!isResizing) return;
    const before = heightRef.current;
    const follow = (event: MouseEvent) => {
      const wanted = window.innerHeight - event.clientY;
      if (wanted >= MIN_PANE_HEIGHT && wanted <= window.innerHeight - ROOM_ABOVE_PANE) setDragged(wanted);
    };
    const stop = () => setIsResizing(false);
    // Keep the resize cursor while the pointer is off the handle, and stop text from being selected.
    const { cursor, userSelect } = document.body.style;
    document.body.style.cursor = "row-resize";
    document.body.style.userSelect = "none";
    window.addEventListener("mousemove", follow);
    window.addEventListener("mouseup", stop);
    return () => {
      window.removeEventListener("mousemove", follow);
      window.removeEventListener("mouseup", stop);
      document.body.style.cursor = cursor;
      document.body.style.userSelect = userSelect;
      // The drag has ended: keep the height it left, once per drag and only when it moved.
      if (heightRef.current !== before) keepHeight(heightRef.current);
    };
  }, [isResizing]);

  const startResize = useCallback((event: ReactMouseEvent) => {
    event.preventDefault();
    setIsResizing(true);
  }, []);

  return { height, isResizing, startResize };
}
