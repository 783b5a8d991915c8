// A JSON response too large to hand to the page whole: the host keeps its text (under the send's
// keepAs), works out its tree lines and searches it, and the page asks for what it draws. Moving
// 100 MB of text into the page costs more than fetching and reading it together; a window of
// lines costs a few milliseconds.

import { invoke } from "../bridge/invoke";
import type { SearchQuery } from "./search/searchQuery";

/** A JSON body of at least this many bytes stays in the host (make_http_request's `treeAbove`). */
export const TREE_IN_HOST_BYTES = 16 * 1024 * 1024;

/** What the answer says of a body the host kept as a tree (its `tree`). */
export interface BodyTree {
  /** How many tree lines it has. */
  lines: number;
  widestLinePx: number;
  /** The text's length in UTF-16 units. */
  length: number;
}

/**
 * One tree line as the host hands it over: kind, depth, the key's offset and token (null for
 * lines without one), a leaf's value offset and token (else null), a header's child count and
 * closing line (else 0 and -1), and whether the value token was cut short (an extremely long
 * string).
 */
export type HostLine = [
  kind: number,
  depth: number,
  keyAt: number | null,
  key: string | null,
  valueAt: number | null,
  value: string | null,
  children: number,
  closing: number,
  cut?: boolean,
];

/** Lines most one call brings. */
export const MAX_LINES_PER_CALL = 4096;

export async function treeLines(key: string, first: number, count: number): Promise<HostLine[]> {
  const answer = await invoke<{ lines: HostLine[] }>("response_tree_lines", { key, first, count });
  return answer.lines;
}

/** The whole text, for what needs all of it (the filter, Copy): handed over in pieces. */
export function keptText(key: string): Promise<string> {
  return invoke<string>("response_text", { key });
}

/** Matches from..from+count-1 of `query` over the kept text, each with the tree line that shows it. */
export interface HostMatches {
  count: number;
  offsets: number[];
  lengths: number[];
  lines: number[];
}

export function searchKept(key: string, query: SearchQuery, from: number, count: number): Promise<HostMatches> {
  return invoke<HostMatches>("response_search", { key, query, from, count });
}
