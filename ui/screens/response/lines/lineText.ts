// What a tree line shows for its key and value, decoded from the body on demand.

import { MAX_SHOWN_STRING_CHARS } from "../treeMetrics";
import { NO_KEY, type JsonLines } from "./JsonLines";
import { decodeString, rawNumber } from "../../../core";

/** The line's key, decoded, or null when its node has no name. */
export function keyOf(lines: JsonLines, line: number): string | null {
  const at = lines.keyAt(line);
  return at === NO_KEY ? null : decodeString(lines.text, at);
}

/**
 * A string as the tree shows it: line breaks and runs of white space become one space, as they
 * do in ordinary page text, and an extremely long value is cut short with an ellipsis.
 */
export function shownString(value: string): string {
  const collapsed = value.replace(/[ \t\n\r]+/g, " ");
  if (collapsed.length <= MAX_SHOWN_STRING_CHARS) return collapsed;
  let end = MAX_SHOWN_STRING_CHARS;
  const last = collapsed.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end--;
  return collapsed.slice(0, end) + "…";
}

/**
 * A number in the shortest decimal form that reads back to the same double: 1.0 is 1, 1e21 and
 * up and below 1e-6 use exponent form, -0 is 0, and integers above 2^53 are rounded.
 */
export function shownNumber(raw: string): string {
  return String(Number(raw));
}

export function stringValueOf(lines: JsonLines, line: number): string {
  return shownString(decodeString(lines.text, lines.valueAt(line)));
}

export function numberValueOf(lines: JsonLines, line: number): string {
  return shownNumber(rawNumber(lines.text, lines.valueAt(line)));
}
