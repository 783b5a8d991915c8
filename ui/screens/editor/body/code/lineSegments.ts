// One drawn line of the coloured layer: the stretch of text it shows, cut into runs that are
// either a token (by kind) or plain text, and how far right the stretch starts.

import { firstTokenEndingAfter, lineBounds, type HighlightSnapshot } from "../highlight/highlightSnapshot";
import { TOKEN_KINDS, type TokenKind } from "../../../../core";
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
  /** Columns left out at the start of a long ASCII line. */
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

// A cut inside a surrogate pair, before a combining mark or on either side of a joiner would draw
// the pieces of one character apart; such a cut moves left until it stands between characters.
const JOINS_PREVIOUS =
  /[\u0300-\u036f\u1ab0-\u1aff\u1dc0-\u1dff\u200c\u200d\u20d0-\u20ff\ufe00-\ufe0f\ufe20-\ufe2f\udc00-\udfff]/;

function characterStart(text: string, index: number, lineStart: number): number {
  let cut = index;
  while (cut > lineStart && cut < text.length && (JOINS_PREVIOUS.test(text[cut]) || text[cut - 1] === "\u200d")) {
    cut -= 1;
  }
  return cut;
}

function plain(text: string, from: number, to: number): Segment[] {
  return from < to ? [{ kind: null, text: text.slice(from, to) }] : [];
}

function shapeOf(segments: Segment[]): string {
  return segments.map((segment) => `${segment.kind ?? ""}${segment.text.length}`).join(",");
}

/**
 * The line as drawn. A long line is coloured only in `columns`. When it is all printable ASCII,
 * every character is one monospace advance wide, so only that stretch is drawn, placed by its
 * column. Otherwise the rest of the line is drawn as plain text around it, so that the browser
 * places every character; the columns are then an estimate of what is in view.
 */
export function drawnLine(snapshot: HighlightSnapshot, line: number, columns: Range | null): DrawnLine {
  const { text } = snapshot;
  const [start, end] = lineBounds(snapshot, line);
  if (columns === null || end - start <= LONG_LINE) {
    const segments = segmentsBetween(snapshot, start, end);
    return { segments, shape: shapeOf(segments), text: text.slice(start, end), skippedColumns: 0 };
  }
  const from = characterStart(text, Math.min(end, start + columns.from), start);
  const to = characterStart(text, Math.min(end, start + columns.to), start);
  if (!NOT_PRINTABLE_ASCII.test(text.slice(start, end))) {
    const segments = segmentsBetween(snapshot, from, to);
    return { segments, shape: shapeOf(segments), text: text.slice(from, to), skippedColumns: from - start };
  }
  const segments = [...plain(text, start, from), ...segmentsBetween(snapshot, from, to), ...plain(text, to, end)];
  return { segments, shape: shapeOf(segments), text: text.slice(start, end), skippedColumns: 0 };
}
