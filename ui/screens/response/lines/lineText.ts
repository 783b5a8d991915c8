// What a tree line shows for its key and value, decoded from the body on demand.

import { MAX_SHOWN_STRING_CHARS } from "../treeMetrics";
import type { TreeLines } from "./JsonLines";
import { decodeString } from "../../../core";

/** The line's key, decoded, or null when its node has no name. */
export function keyOf(lines: TreeLines, line: number): string | null {
  const token = lines.keyToken(line);
  return token === null ? null : decodeString(token, 0);
}

/**
 * A string as the tree shows it: line breaks and runs of white space become one space, as they
 * do in ordinary page text, and an extremely long value is cut short with an ellipsis.
 */
export function shownString(value: string): string {
  return shownStringWithParts(value, []).text;
}

/** Where a collapsed string is cut for the tree (its length when it is not cut). */
function shownEnd(collapsed: string): number {
  if (collapsed.length <= MAX_SHOWN_STRING_CHARS) return collapsed.length;
  let end = MAX_SHOWN_STRING_CHARS;
  const last = collapsed.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end--;
  return end;
}

function isCollapsed(code: number): boolean {
  return code === 32 || code === 9 || code === 10 || code === 13;
}

/**
 * A string as shownString shows it, and where the given parts of the string, [start, end) in
 * increasing order without overlap, lie in what is shown: the search's matches are found in the
 * string as read and marked in the string as shown. A part on white space folded into the space
 * before it marks that space; a part past the cut is left out.
 */
export function shownStringWithParts(
  value: string,
  parts: Iterable<readonly [number, number]>,
): { text: string; parts: Array<[number, number]> } {
  const collapsed = value.replace(/[ \t\n\r]+/g, " ");
  const cut = shownEnd(collapsed);
  const text = cut === collapsed.length ? collapsed : collapsed.slice(0, cut) + "…";
  const shownParts: Array<[number, number]> = [];
  // Walks the string once: `shown` is how many characters value[0, at) shows as.
  let at = 0;
  let shown = 0;
  let inRun = false;
  const walkTo = (to: number) => {
    for (; at < to; at++) {
      const white = isCollapsed(value.charCodeAt(at));
      if (!(white && inRun)) shown++;
      inRun = white;
    }
  };
  for (const [start, end] of parts) {
    walkTo(start);
    const from = inRun && isCollapsed(value.charCodeAt(start)) ? shown - 1 : shown;
    if (from >= cut) break;
    walkTo(end);
    shownParts.push([from, Math.min(cut, Math.max(shown, from + 1))]);
  }
  return { text, parts: shownParts };
}

/**
 * A number in the shortest decimal form that reads back to the same double: 1.0 is 1, 1e21 and
 * up and below 1e-6 use exponent form, -0 is 0, and integers above 2^53 are rounded.
 */
export function shownNumber(raw: string): string {
  return String(Number(raw));
}

/** The line's string value, decoded (shownString gives what the tree shows of it). */
export function stringValueOf(lines: TreeLines, line: number): string {
  return decodeString(lines.valueToken(line), 0);
}

export function numberValueOf(lines: TreeLines, line: number): string {
  return shownNumber(lines.valueToken(line));
}
