// Dragging rows of the sidebar's tree with the pointer. Pointer events rather than the HTML drag
// and drop events, which WebKitGTK delivers unreliably: a press on a row that then moves more
// than a few pixels starts a drag; the row under the pointer says where the item would land
// (before or after it, or into a folder, by the pointer's height in the row), or the empty part
// of the list, the top level's end. A place the item may not go (a folder into itself or a folder
// inside it) shows nothing and is ignored on release. Escape ends a drag without a move, and the
// click that follows a drag's release is swallowed so it does not also act on the row.
//
// The list only holds the rows near its viewport, so a long way is covered by scrolling while
// dragging: held near the list's top or bottom edge, the pointer scrolls it, faster the closer it
// is and the longer it stays. Held over a closed folder for a moment, the pointer opens it, to
// drop inside.
import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { moveRefusal, type FolderRecord, type MoveTarget, type RequestRecord, type TreeItemRef } from "../../core";

export interface DragState {
  item: TreeItemRef;
  label: string;
  x: number;
  y: number;
  /** Where the item would land on release; null where it may not go. */
  target: MoveTarget | null;
}

/** How far the pointer moves before a press becomes a drag. */
const THRESHOLD = 5;
/** The band along the list's top and bottom edges where a held pointer scrolls it. */
const EDGE_PX = 40;
/** The scroll per frame with the pointer at the very edge (or past it). */
const MAX_STEP_PX = 18;
/** How long the pointer rests on a closed folder before it opens. */
export const OPEN_DELAY_MS = 700;

export interface TreeDrag {
  drag: DragState | null;
  /** For a row's onPointerDown. */
  start: (event: ReactPointerEvent, item: TreeItemRef, label: string) => void;
}

/** The place under the pointer, read from the rows' data attributes (see RequestTree). */
function targetAt(x: number, y: number): MoveTarget | null {
  const element = document.elementFromPoint(x, y);
  const row = element?.closest<HTMLElement>("[data-tree-row]");
  if (!row) return element?.closest("[data-tree-root]") ? { place: "into", folderId: null } : null;
  const item = { kind: row.dataset.kind, id: row.dataset.id } as TreeItemRef;
  const box = row.getBoundingClientRect();
  const at = (y - box.top) / Math.max(box.height, 1);
  if (item.kind === "request") return { place: at < 0.5 ? "before" : "after", item };
  if (at < 0.25) return { place: "before", item };
  // Below an open folder that shows items, "after" would land far from the line drawn here.
  if (at > 0.75 && row.dataset.openWithItems !== "true") return { place: "after", item };
  return { place: "into", folderId: item.id };
}

/** How far to scroll the list this frame for the pointer at (x, y): up (negative), down, or not. */
function edgeStep(list: Element, x: number, y: number): number {
  const { top, bottom, left, right } = list.getBoundingClientRect();
  if (x < left || x > right) return 0;
  const depth = y < top + EDGE_PX ? top + EDGE_PX - y : y > bottom - EDGE_PX ? y - (bottom - EDGE_PX) : 0;
  if (depth <= 0) return 0;
  const step = Math.ceil(Math.min(depth / EDGE_PX, 1) * MAX_STEP_PX);
  return y < top + EDGE_PX ? -step : step;
}

export function useTreeDrag(
  enabled: boolean,
  folders: readonly FolderRecord[],
  requests: readonly RequestRecord[],
  onDrop: (item: TreeItemRef, target: MoveTarget) => void,
  onOpenFolder: (folderId: string) => void,
): TreeDrag {
  const [drag, setDrag] = useState<DragState | null>(null);
  const pending = useRef<{ item: TreeItemRef; label: string; x: number; y: number } | null>(null);
  const current = useRef<DragState | null>(null);
  const latest = useRef({ folders, requests, onDrop, onOpenFolder });
  latest.current = { folders, requests, onDrop, onOpenFolder };
  const detach = useRef<(() => void) | null>(null);

  const end = useCallback(() => {
    detach.current?.();
    detach.current = null;
    pending.current = null;
    current.current = null;
    setDrag(null);
  }, []);
  useEffect(() => end, [end]);

  const start = useCallback(
    (event: ReactPointerEvent, item: TreeItemRef, label: string) => {
      if (!enabled || event.button !== 0 || !event.isPrimary) return;
      end();
      pending.current = { item, label, x: event.clientX, y: event.clientY };
      const list = (event.currentTarget as Element).closest("[data-tree-root]");
      let frame = 0;
      let opening: { folderId: string; timer: number } | null = null;

      const stopOpening = () => {
        if (opening) window.clearTimeout(opening.timer);
        opening = null;
      };
      // A closed folder under the pointer opens once the pointer has rested on it long enough.
      const restOn = (target: MoveTarget | null) => {
        const folderId = target?.place === "into" ? target.folderId : null;
        if (opening?.folderId === folderId) return;
        stopOpening();
        const folder = folderId === null ? undefined : latest.current.folders.find((f) => f.id === folderId);
        if (!folder?.collapsed) return;
        opening = {
          folderId: folder.id,
          timer: window.setTimeout(() => {
            opening = null;
            if (current.current) latest.current.onOpenFolder(folder.id);
          }, OPEN_DELAY_MS),
        };
      };

      const aim = (x: number, y: number) => {
        const press = pending.current;
        if (!press) return;
        let target = targetAt(x, y);
        const { folders: f, requests: r } = latest.current;
        if (target && moveRefusal(f, r, press.item, target) !== null) target = null;
        const next = { item: press.item, label: press.label, x, y, target };
        current.current = next;
        setDrag(next);
        restOn(target);
      };
      // Near an edge the list scrolls every frame, faster the longer the pointer stays there (up to
      // four times, after three seconds), so a long list is crossed in a few seconds; the rows that
      // came under the pointer are read at the next frame, once the scroll has drawn them.
      let scrollingSince: number | null = null;
      const scroll = (now: number) => {
        frame = 0;
        const state = current.current;
        if (!state || !list) return;
        aim(state.x, state.y);
        const step = edgeStep(list, state.x, state.y);
        const before = list.scrollTop;
        if (step !== 0) {
          scrollingSince ??= now;
          list.scrollTop += Math.round(step * (1 + Math.min(3, (now - scrollingSince) / 1000)));
        }
        if (list.scrollTop !== before) frame = requestAnimationFrame(scroll);
        else scrollingSince = null;
      };

      const move = (e: PointerEvent) => {
        const press = pending.current;
        if (!press) return;
        if (!current.current && Math.hypot(e.clientX - press.x, e.clientY - press.y) < THRESHOLD) return;
        aim(e.clientX, e.clientY);
        if (frame === 0 && list && edgeStep(list, e.clientX, e.clientY) !== 0) frame = requestAnimationFrame(scroll);
      };
      const up = () => {
        const finished = current.current;
        end();
        if (!finished) return;
        const swallow = (e: MouseEvent) => {
          e.stopPropagation();
          e.preventDefault();
        };
        window.addEventListener("click", swallow, { capture: true, once: true });
        setTimeout(() => window.removeEventListener("click", swallow, { capture: true }), 0);
        if (finished.target) latest.current.onDrop(finished.item, finished.target);
      };
      const key = (e: KeyboardEvent) => {
        if (e.key === "Escape" && current.current) {
          e.preventDefault();
          end();
        }
      };
      window.addEventListener("pointermove", move);
      window.addEventListener("pointerup", up);
      window.addEventListener("pointercancel", end);
      window.addEventListener("keydown", key, { capture: true });
      detach.current = () => {
        window.removeEventListener("pointermove", move);
        window.removeEventListener("pointerup", up);
        window.removeEventListener("pointercancel", end);
        window.removeEventListener("keydown", key, { capture: true });
        if (frame !== 0) cancelAnimationFrame(frame);
        stopOpening();
      };
    },
    [enabled, end],
  );

  return { drag, start };
}
