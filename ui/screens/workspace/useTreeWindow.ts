// The part of the sidebar's tree that is put in the page: the rows in the list's viewport and a
// few hundred pixels of rows beyond each edge, the rows named in `pinned` wherever they are (the
// focused one, the one being renamed, the selected request...), and the folder rows all of those
// sit in (see treeWindow.ts). A project of thousands of requests then costs what its visible
// rows cost, on open, on a key in the filter and on a scroll.
//
// Written for this tree rather than taken from a list-virtualizing library: such libraries place
// each row themselves (absolutely, and in WebKit they hold scroll corrections back as row
// shifts), while this tree keeps its nested lists in the page's normal flow, where the browser
// places the rows and the left-out rows are only padding.
//
// Row heights: every row drawn is measured after it is laid out, and a row not drawn yet counts
// as high as the last row of its shape (folder, request, request with its folder path) that
// was. When measuring changes the height of rows above the viewport, the list is scrolled by
// the same amount, so what is in view stays in place.
import { useCallback, useLayoutEffect, useMemo, useRef, useState, type RefObject } from "react";
import { flushSync } from "react-dom";
import type { TreeRow } from "../../core";
import { drawnTree, rowsInView, type DrawnTree } from "./treeWindow";

/** Rows within this distance of the viewport are drawn too, so a short scroll shows no gap. */
const OVERSCAN_PX = 400;

/** A row's height before any row of its shape was measured: a line of text with its padding and gap. */
const FIRST_GUESS: Record<Shape, number> = { folder: 40, request: 40, "request-path": 56 };

type Shape = "folder" | "request" | "request-path";

/** While filtering, a request inside a folder shows the folder's path on a second line. */
function shapeOf(row: TreeRow, filtering: boolean): Shape {
  if (row.node.kind === "folder") return "folder";
  return filtering && row.parent >= 0 ? "request-path" : "request";
}

export interface TreeWindow {
  drawn: DrawnTree;
  /** Scrolls the list as little as it takes to show row `index` whole. */
  reveal: (index: number) => void;
}

interface View {
  /** The viewport's top, from the list's top. */
  top: number;
  height: number;
}

export function useTreeWindow(
  scroller: RefObject<HTMLElement | null>,
  list: RefObject<HTMLElement | null>,
  rows: readonly TreeRow[],
  filtering: boolean,
  pinned: readonly number[],
): TreeWindow {
  // Each shape's rows measured so far, by row key.
  const measured = useRef(new Map<Shape, Map<string, number>>());
  const byShape = useRef(new Map<Shape, number>());
  const [sizesVersion, setSizesVersion] = useState(0);
  const [view, setView] = useState<View>({ top: 0, height: 0 });

  const sizeOf = useCallback(
    (row: TreeRow) => {
      const shape = shapeOf(row, filtering);
      return measured.current.get(shape)?.get(row.key) ?? byShape.current.get(shape) ?? FIRST_GUESS[shape];
    },
    [filtering],
  );
  // starts[i]: where row i starts, from the list's top; starts[rows.length]: where the last ends.
  // Worked out again when rows are measured at other heights (sizesVersion).
  const starts = useMemo(() => {
    const result = new Float64Array(rows.length + 1);
    for (let i = 0; i < rows.length; i++) result[i + 1] = result[i] + sizeOf(rows[i]);
    return result;
  }, [rows, sizeOf, sizesVersion]);

  const latest = useRef({ rows, starts, view, sizeOf });
  latest.current = { rows, starts, view, sizeOf };

  // Where the list starts in the scrolled content (below the scroller's padding); the scroller is
  // the list's offset parent.
  const listTop = useCallback(() => list.current?.offsetTop ?? 0, [list]);

  // Where the viewport is, from the list's top. Before the list is laid out its height reads 0;
  // the window's height stands in for it then.
  const readView = useCallback((): View | null => {
    const element = scroller.current;
    if (!element) return null;
    return { top: element.scrollTop - listTop(), height: element.clientHeight || window.innerHeight };
  }, [scroller, listTop]);

  // A new view is rendered only when it changes which rows are drawn; after a scroll, at once,
  // before the frame that shows the scroll (React is not rendering then).
  const follow = useCallback(
    (atOnce: boolean) => {
      const next = readView();
      if (!next) return;
      const { starts: s, view: current } = latest.current;
      const [from, to] = rowsInView(s, current.top - OVERSCAN_PX, current.top + current.height + OVERSCAN_PX);
      const [nextFrom, nextTo] = rowsInView(s, next.top - OVERSCAN_PX, next.top + next.height + OVERSCAN_PX);
      latest.current.view = next;
      if (from === nextFrom && to === nextTo && current.height === next.height) return;
      if (atOnce) flushSync(() => setView(next));
      else setView(next);
    },
    [readView],
  );

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    follow(false);
    const onChange = () => follow(true);
    element.addEventListener("scroll", onChange, { passive: true });
    window.addEventListener("resize", onChange);
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(onChange) : null;
    observer?.observe(element);
    return () => {
      element.removeEventListener("scroll", onChange);
      window.removeEventListener("resize", onChange);
      observer?.disconnect();
    };
  }, [scroller, follow]);

  // After each commit: the drawn rows' heights. Rows are marked with their index (data-index).
  useLayoutEffect(() => {
    const element = scroller.current;
    const now = readView();
    if (!element || !now) return;
    const firstInView = rowsInView(starts, now.top, now.top)[0];
    let changed = false;
    for (const drawnRow of element.querySelectorAll<HTMLElement>("[data-tree-row][data-index]")) {
      const row = rows[Number(drawnRow.dataset.index)];
      const height = drawnRow.getBoundingClientRect().height;
      if (!row || height <= 0) continue;
      const shape = shapeOf(row, filtering);
      const before = sizeOf(row);
      // A row with a field in it (a rename, perhaps with its error under it) is no measure of the others.
      if (!drawnRow.querySelector("input") && (byShape.current.get(shape) ?? FIRST_GUESS[shape]) !== height) {
        byShape.current.set(shape, height);
        changed = true;
      }
      let ofShape = measured.current.get(shape);
      if (!ofShape) measured.current.set(shape, (ofShape = new Map()));
      ofShape.set(row.key, height);
      if (height !== before) changed = true;
    }
    if (!changed) return;
    let before = 0;
    for (let i = 0; i < firstInView; i++) before += sizeOf(rows[i]);
    const shift = before - starts[firstInView];
    if (shift !== 0) element.scrollTop += shift;
    setSizesVersion((v) => v + 1);
  });

  const [from, to] = rowsInView(starts, view.top - OVERSCAN_PX, view.top + view.height + OVERSCAN_PX);
  const drawn = useMemo(() => {
    const wanted = [...pinned];
    for (let i = from; i < to; i++) wanted.push(i);
    return drawnTree(rows, wanted, (i) => starts[i]);
  }, [rows, starts, from, to, pinned]);

  const reveal = useCallback(
    (index: number) => {
      const element = scroller.current;
      const { starts: s, rows: r } = latest.current;
      if (!element || index < 0 || index >= r.length) return;
      const offset = listTop();
      const top = offset + s[index];
      const bottom = offset + s[index + 1];
      if (top < element.scrollTop) element.scrollTop = top;
      else if (bottom > element.scrollTop + element.clientHeight) element.scrollTop = bottom - element.clientHeight;
    },
    [scroller, listTop],
  );

  return { drawn, reveal };
}
