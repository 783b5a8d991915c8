// Left-to-right scan for the highlighter's token pattern
//
//   ("(\\u[a-zA-Z0-9]{4}|\\[^u]|[^\\"])*"(\s*:)?|\b(true|false|null)\b|-?\d+(?:\.\d*)?(?:[eE][+\-]?\d+)?)
//
// with the same matches a global regular expression gives, written out by hand for two reasons:
// the scan can start at any position where the regular expression would be deciding (so an edit
// re-colours only what it touched), and a quote that never closes costs one pass instead of one
// pass per escaped quote after it (the expression is quadratic on `"\"\"\"...`).
//
// Positions the scan visits without being inside a match are "decision positions": the scan
// from any of them depends only on the text from one character before it onwards.

import { BACKSLASH, COLON, MINUS, QUOTE, isAsciiLetterOrDigit, isDigit, isRegExpSpace, isWordChar } from "./characters";
import { colouredNumberEnd } from "./numbers";
import { BOOLEAN_TOKEN, KEY_TOKEN, NULL_TOKEN, NUMBER_TOKEN, STRING_TOKEN } from "./tokenKinds";

export interface ScanSink {
  token(kind: number, start: number, end: number): void;
  /** A quote where the string alternative failed; `lastRead` is the furthest index it examined
   *  (the text's length when it ran to the end). */
  failedQuote(position: number, lastRead: number): void;
}

const LITERALS: readonly (readonly [string, number])[] = [
  ["true", BOOLEAN_TOKEN],
  ["false", BOOLEAN_TOKEN],
  ["null", NULL_TOKEN],
];

/** Where the string body starting at `from` closes (`close`, the closing quote's index), or, when
 *  it never closes, the unit it could not read (`failedAt`) and the furthest index it examined. */
function scanStringBody(text: string, from: number): { close: number; failedAt: number; lastRead: number } {
  const n = text.length;
  let i = from;
  while (i < n) {
    const c = text.charCodeAt(i);
    if (c === QUOTE) return { close: i, failedAt: -1, lastRead: i };
    if (c !== BACKSLASH) {
      i += 1;
      continue;
    }
    if (i + 1 >= n) return { close: -1, failedAt: i, lastRead: n };
    if (text.charCodeAt(i + 1) !== 0x75 /* u */) {
      i += 2;
      continue;
    }
    for (let k = i + 2; k < i + 6; k += 1) {
      if (k >= n || !isAsciiLetterOrDigit(text.charCodeAt(k)))
        return { close: -1, failedAt: i, lastRead: Math.min(k, n) };
    }
    i += 6;
  }
  return { close: -1, failedAt: n, lastRead: n };
}

function matchLiteral(text: string, p: number): number {
  if (p > 0 && isWordChar(text.charCodeAt(p - 1))) return -1;
  for (const [word, kind] of LITERALS) {
    if (!text.startsWith(word, p)) continue;
    const end = p + word.length;
    if (end < text.length && isWordChar(text.charCodeAt(end))) return -1;
    return kind;
  }
  return -1;
}

/**
 * Scans from the decision position `start` to the end, or until `resumeAt` accepts a decision
 * position (it is asked at every one after `start`); returns where the scan stopped.
 */
export function scanJsonTokens(
  text: string,
  start: number,
  sink: ScanSink,
  resumeAt?: (position: number) => boolean,
): number {
  const n = text.length;
  // Every quote before `failedBefore` lies on the path of the last failed string and fails alike:
  // it can only be the escaped half of \" on that path.
  let failedBefore = -1;
  let failedLastRead = -1;
  let p = start;
  while (p < n) {
    if (p !== start && resumeAt?.(p)) return p;
    const c = text.charCodeAt(p);
    if (c === QUOTE) {
      if (p < failedBefore) {
        sink.failedQuote(p, failedLastRead);
        p += 1;
        continue;
      }
      const body = scanStringBody(text, p + 1);
      if (body.close < 0) {
        failedBefore = body.failedAt;
        failedLastRead = body.lastRead;
        sink.failedQuote(p, body.lastRead);
        p += 1;
        continue;
      }
      const end = body.close + 1;
      let q = end;
      while (q < n && isRegExpSpace(text.charCodeAt(q))) q += 1;
      if (q < n && text.charCodeAt(q) === COLON) {
        sink.token(KEY_TOKEN, p, q + 1);
        p = q + 1;
      } else {
        sink.token(STRING_TOKEN, p, end);
        p = end;
      }
      continue;
    }
    if (c === 0x74 || c === 0x66 || c === 0x6e) {
      const kind = matchLiteral(text, p);
      if (kind >= 0) {
        const end = p + (kind === BOOLEAN_TOKEN && c === 0x66 ? 5 : 4);
        sink.token(kind, p, end);
        p = end;
        continue;
      }
    }
    if (c === MINUS || isDigit(c)) {
      const end = colouredNumberEnd(text, p);
      if (end >= 0) {
        sink.token(NUMBER_TOKEN, p, end);
        p = end;
        continue;
      }
    }
    p += 1;
  }
  return n;
}
