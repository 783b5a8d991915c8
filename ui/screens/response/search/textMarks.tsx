// What the plain text view marks while a search is open: every occurrence of the query in a piece
// of text it draws (the whole text when short, else each chunk on or near the screen), and the
// current match, placed by its offset in the body. As in the tree, the occurrences are found in
// the drawn text itself, so a body with millions of matches never has them all walked.

import type { ReactNode } from "react";
import type { SearchQuery } from "../../../core";
import { CURRENT_MARK, MARK, occurrences } from "./MarkedText";

/** A place of the text to mark: the current search match. */
export interface TextMark {
  offset: number;
  length: number;
}

/** The open search over the text: its query, and the current match once there is one. */
export interface TextSearch {
  query: SearchQuery;
  current: TextMark | null;
}

interface Range {
  from: number;
  to: number;
  isCurrent: boolean;
}

/**
 * `piece` (which starts at `start` in the whole text) with the occurrences of `query` in it marked
 * (none when `query` is null: a piece off the screen) and the part of `current` inside it marked as
 * the current match. An occurrence overlapping the current match gives way to it.
 */
export function markedPiece(
  piece: string,
  start: number,
  query: SearchQuery | null,
  current: TextMark | null,
): ReactNode {
  const end = start + piece.length;
  const hasCurrent = current !== null && current.offset < end && current.offset + current.length > start;
  const ranges: Range[] = [];
  if (query) {
    for (const [from, to] of occurrences(piece, query)) {
      const overlapsCurrent =
        hasCurrent && start + from < current.offset + current.length && start + to > current.offset;
      if (!overlapsCurrent) ranges.push({ from, to, isCurrent: false });
    }
  }
  if (hasCurrent) {
    const from = Math.max(0, current.offset - start);
    ranges.push({ from, to: Math.min(piece.length, current.offset + current.length - start), isCurrent: true });
    ranges.sort((a, b) => a.from - b.from);
  }
  if (ranges.length === 0) return piece;
  const parts: ReactNode[] = [];
  let at = 0;
  for (const range of ranges) {
    if (range.from > at) parts.push(piece.slice(at, range.from));
    parts.push(
      <mark
        key={range.from}
        data-current-match={range.isCurrent || undefined}
        className={range.isCurrent ? CURRENT_MARK : MARK}
      >
        {piece.slice(range.from, range.to)}
      </mark>,
    );
    at = range.to;
  }
  if (at < piece.length) parts.push(piece.slice(at));
  return parts;
}
