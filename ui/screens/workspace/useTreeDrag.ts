// Dragging rows of the sidebar's tree with the pointer. Pointer events rather than the HTML drag
// and drop events, which WebKitGTK delivers unreliably: a press on a row that then moves more
// than a few pixels starts a drag; the row under the pointer says where the item would land
// (before or after it, or into a folder, by the pointer's height in the row), or the empty part
// of the list, the top level's end. A place the item may not go (a folder into itself or a folder
// inside it) shows nothing and is ignored on release. Escape ends a drag without a move, and the
// click that follows a drag's release is swallowed so it does not also act on the row.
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

export function useTreeDrag(
  enabled: boolean,
  folders: readonly FolderRecord[],
  requests: readonly RequestRecord[],
  onDrop: (item: TreeItemRef, target: MoveTarget) => void,
): TreeDrag {
  const [drag, setDrag] = useState<DragState | null>(null);
  const pending = useRef<{ item: TreeItemRef; label: string; x: number; y: number } | null>(null);
  const current = useRef<DragState | null>(null);
  const latest = useRef({ folders, requests, onDrop });
  latest.current = { folders, requests, onDrop };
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

      const move = (e: PointerEvent) => {
        const press = pending.current;
        if (!press) return;
        if (!current.current && Math.hypot(e.clientX - press.x, e.clientY - press.y) < THRESHOLD) return;
        let target = targetAt(e.clientX, e.clientY);
        const { folders: f, requests: r } = latest.current;
        if (target && moveRefusal(f, r, press.item, target) !== null) target = null;
        const next = { item: press.item, label: press.label, x: e.clientX, y: e.clientY, target };
        current.current = next;
        setDrag(next);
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
      };
    },
    [enabled, end],
  );

  return { drag, start };
}
