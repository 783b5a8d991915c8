// One drawn line of the coloured layer: the stretch of text it shows, cut into runs that are
// either a token (by kind) or plain text, and how far right the stretch starts.

import { firstTokenEndingAfter, lineBounds, type HighlightSnapshot } from "../highlight/highlightSnapshot";
import { TOKEN_KINDS, type TokenKind } from "../highlight/tokenKinds";
import { LONG_LINE, type Range } from "./layerWindow";

export interface Segment {
  kind: TokenKind | null;
  text: string;
}

export interface DrawnLine {
  segments: Segment[];
  /** Kinds and lengths of the segments; equal shapes and texts draw the same. */
  shape: string;
  text: string;
  /** Columns skipped at the start of a long line. */
  skippedColumns: number;
}

const NOT_PRINTABLE_ASCII = /[^\x20-\x7e]/;

export function segmentsBetween(snapshot: HighlightSnapshot, from: number, to: number): Segment[] {
  const { tokens, text } = snapshot;
  const segments: Segment[] = [];
  let position = from;
  for (let i = firstTokenEndingAfter(tokens, from); i < tokens.count && tokens.starts[i] < to; i += 1) {
    const start = Math.max(tokens.starts[i], from);
    const end = Math.min(tokens.ends[i], to);
    if (start > position) segments.push({ kind: null, text: text.slice(position, start) });
    segments.push({ kind: TOKEN_KINDS[tokens.kinds[i]], text: text.slice(start, end) });
    position = end;
  }
  if (position < to) segments.push({ kind: null, text: text.slice(position, to) });
  return segments;
}

/**
 * The line as drawn. A long line is cut to `columns` only when it is all printable ASCII: then
 * every character is one monospace advance wide and the cut stretch can be placed exactly.
 */
export function drawnLine(snapshot: HighlightSnapshot, line: number, columns: Range | null): DrawnLine {
  let [start, end] = lineBounds(snapshot, line);
  let skippedColumns = 0;
  if (columns !== null && end - start > LONG_LINE && !NOT_PRINTABLE_ASCII.test(snapshot.text.slice(start, end))) {
    skippedColumns = Math.min(columns.from, end - start);
    end = Math.min(end, start + columns.to);
    start += skippedColumns;
  }
  const segments = segmentsBetween(snapshot, start, end);
  return {
    segments,
    shape: segments.map((segment) => `${segment.kind ?? ""}${segment.text.length}`).join(","),
    text: snapshot.text.slice(start, end),
    skippedColumns,
  };
}
