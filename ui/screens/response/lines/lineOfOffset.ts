// Which tree line shows a given place of the body text: the line whose key or (for a leaf)
// value spans that offset. Lines are in body order except inside the rare objects the scanner
// rearranges (array-index keys, repeated keys), so a binary search over the lines' first offsets
// finds the line, and a linear look is the fallback when it does not.

import { EMPTY_ARRAY, NO_KEY, type JsonLines, type TreeLines } from "./JsonLines";

/** Lines looked at on each side of the binary search's answer before the whole list. */
const NEAR_LINES = 4096;

function isLeaf(lines: TreeLines, line: number): boolean {
  return lines.kind(line) <= EMPTY_ARRAY;
}

/** Where the line's own text starts in the body, or -1 for lines that have none (elements' headers, closings). */
function anchorOf(lines: JsonLines, line: number): number {
  const key = lines.keyAt(line);
  if (key !== NO_KEY) return key;
  return isLeaf(lines, line) ? lines.valueAt(line) : -1;
}

/** Whether the line's key or value text holds `offset`; which one, as "key" or "value". */
export function partAt(lines: TreeLines, line: number, offset: number): "key" | "value" | null {
  const key = lines.keyAt(line);
  if (key !== NO_KEY && offset >= key && offset < key + (lines.keyToken(line) ?? "").length) return "key";
  if (isLeaf(lines, line)) {
    const value = lines.valueAt(line);
    if (offset >= value && offset < value + lines.valueToken(line).length) return "value";
  }
  return null;
}

/** The line showing `offset` of the body, or -1 when no line does (a repeated key's dropped value). */
export function lineOfOffset(lines: JsonLines, offset: number): number {
  let low = 0;
  let high = lines.count - 1;
  let best = -1;
  while (low <= high) {
    const mid = (low + high) >> 1;
    let probe = mid;
    while (probe <= high && anchorOf(lines, probe) < 0) probe++;
    if (probe > high) {
      high = mid - 1;
      continue;
    }
    if (anchorOf(lines, probe) <= offset) {
      best = probe;
      low = probe + 1;
    } else {
      high = mid - 1;
    }
  }
  if (best >= 0 && partAt(lines, best, offset)) return best;
  // A rearranged object moves its members' lines only within the object: look near first.
  const near = Math.max(0, best);
  for (let step = 1; step <= NEAR_LINES; step++) {
    if (near + step < lines.count && partAt(lines, near + step, offset)) return near + step;
    if (near - step >= 0 && partAt(lines, near - step, offset)) return near - step;
  }
  for (let line = 0; line < lines.count; line++) if (partAt(lines, line, offset)) return line;
  return -1;
}
