import { useCallback, useEffect, useState, type MouseEvent as ReactMouseEvent } from "react";

const INITIAL_PANE_HEIGHT = 300;
const MIN_PANE_HEIGHT = 100;
/** The pane never grows to within this distance of the window's top. */
const ROOM_ABOVE_PANE = 200;

/**
 * The pane's height and the drag that sets it. While dragging, the pointer is followed anywhere in
 * the window: the height becomes the distance from the pointer to the window's bottom edge when
 * that lies within the limits, and a movement outside them is ignored (the height stays where it
 * last was, it is not moved to the limit). Releasing the button anywhere ends the drag.
 */
export function usePaneResize() {
  const [height, setHeight] = useState(INITIAL_PANE_HEIGHT);
  const [isResizing, setIsResizing] = useState(false);

  useEffect(() => {
    if (!isResizing) return;
    const follow = (event: MouseEvent) => {
      const wanted = window.innerHeight - event.clientY;
      if (wanted >= MIN_PANE_HEIGHT && wanted <= window.innerHeight - ROOM_ABOVE_PANE) setHeight(wanted);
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
    };
  }, [isResizing]);

  const startResize = useCallback((event: ReactMouseEvent) => {
    event.preventDefault();
    setIsResizing(true);
  }, []);

  return { height, isResizing, startResize };
}
