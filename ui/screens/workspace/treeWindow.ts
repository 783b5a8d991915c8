// Which rows of the sidebar's tree are put in the page, and the space that stands in for the
// others. The tree keeps its nested lists (a folder's items are a list inside the folder's item,
// as a screen reader expects), so a row is drawn with every folder row above it that it sits
// in, and each drawn item is pushed down by the height of the rows left out before it; a list
// ends with the height of those left out after its last drawn item. Laid out that way, every
// drawn row stands exactly where it would in the whole tree, so the browser's own scrolling to
// a focused row, and the rows' boxes that a drag reads, are right.

import type { TreeRow } from "../../core";

export interface DrawnItem {
  index: number;
  /** Height of the rows left out between the previous drawn item (or the list's start) and this one. */
  gapBefore: number;
  /** The drawn items of an open folder; null when none of them is drawn. */
  items: DrawnItem[] | null;
  /** Height of the rows left out after the last of `items`. */
  gapAfter: number;
}

export interface DrawnTree {
  items: DrawnItem[];
  gapAfter: number;
}

/**
 * The drawn tree for the rows `wanted` (indices in any order; out-of-range ones are ignored).
 * `offset(i)` is where row i starts, and `offset(rows.length)` where the last one ends.
 */
export function drawnTree(
  rows: readonly TreeRow[],
  wanted: Iterable<number>,
  offset: (index: number) => number,
): DrawnTree {
  const marked = new Set<number>();
  for (const index of wanted) {
    // A row comes with the folder rows it sits in; the walk stops at one already marked.
    for (let i = index; i >= 0 && i < rows.length && !marked.has(i); i = rows[i].parent) marked.add(i);
  }
  const order = [...marked].sort((a, b) => a - b);

  interface Frame {
    item: DrawnItem | null;
    items: DrawnItem[];
    /** Where the space not yet accounted for starts. */
    cursor: number;
    end: number;
  }
  const top: Frame = { item: null, items: [], cursor: offset(0), end: rows.length };
  const stack: Frame[] = [top];
  const close = () => {
    const frame = stack.pop()!;
    const item = frame.item!;
    const parent = stack[stack.length - 1];
    if (frame.items.length === 0) {
      // No item of the folder is drawn: its items' space goes to what follows the folder.
      parent.cursor = offset(item.index + 1);
      return;
    }
    item.items = frame.items;
    item.gapAfter = offset(frame.end) - frame.cursor;
  };

  for (const index of order) {
    while (stack.length > 1 && index >= stack[stack.length - 1].end) close();
    const frame = stack[stack.length - 1];
    const row = rows[index];
    const item: DrawnItem = { index, gapBefore: offset(index) - frame.cursor, items: null, gapAfter: 0 };
    frame.items.push(item);
    frame.cursor = offset(row.end);
    if (row.open) stack.push({ item, items: [], cursor: offset(index + 1), end: row.end });
  }
  while (stack.length > 1) close();
  return { items: top.items, gapAfter: offset(rows.length) - top.cursor };
}

/**
 * The rows that reach into [top, bottom) as [from, to): `starts[i]` is where row i starts and
 * `starts[count]` where the last one ends. At least the row at `top` when there is one.
 */
export function rowsInView(starts: ArrayLike<number>, top: number, bottom: number): [number, number] {
  const count = starts.length - 1;
  let low = 0;
  let high = count;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (starts[middle + 1] <= top) low = middle + 1;
    else high = middle;
  }
  const from = low;
  high = count;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (starts[middle] < bottom) low = middle + 1;
    else high = middle;
  }
  return [from, Math.max(low, Math.min(from + 1, count))];
}
