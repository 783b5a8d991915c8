// The coloured tokens and line starts of one version of the JSON editor's text, derived from the
// previous version by re-scanning only around the edit: the scan restarts at a decision position
// early enough that nothing it had examined changed, and stops as soon as it reaches a decision
// position that the previous scan also passed, inside the unchanged tail. From there the previous
// tokens hold again, moved by the change in length. The result always equals a full scan.

import { IntBuffer, TokenBuffer, type TokenList } from "./tokenBuffer";
import { isRegExpSpace, scanJsonTokens, STRING_TOKEN } from "../../../../core";
import { commonPrefixLength, commonSuffixLength } from "./textDiff";

export interface HighlightSnapshot {
  readonly text: string;
  readonly tokens: TokenList;
  /** Quotes whose string never closed, with the furthest index each examined. */
  readonly failedQuotes: { readonly count: number; readonly positions: Int32Array; readonly lastReads: Int32Array };
  /** Index of the first character of each line; lines end at "\n". */
  readonly lineStarts: { readonly count: number; readonly data: Int32Array };
}

// Beyond a string's colon look-ahead and a quote that never closes, no decision examines more
// than six characters past its own position (the letters of "false" and the boundary after them).
const SHORT_READ = 8;

/** Index of the first token that ends after `position`. */
export function firstTokenEndingAfter(tokens: TokenList, position: number): number {
  let low = 0;
  let high = tokens.count;
  while (low < high) {
    const mid = (low + high) >>> 1;
    if (tokens.ends[mid] <= position) low = mid + 1;
    else high = mid;
  }
  return low;
}

function allSpace(text: string, from: number, to: number): boolean {
  for (let i = from; i < to; i += 1) if (!isRegExpSpace(text.charCodeAt(i))) return false;
  return true;
}

/** The earliest decision position whose outcome may depend on text from `changeStart` on. */
function restartPosition(previous: HighlightSnapshot, changeStart: number): number {
  const { tokens, failedQuotes, text } = previous;
  let restart = Math.max(0, changeStart - SHORT_READ);
  const containing = firstTokenEndingAfter(tokens, restart);
  if (containing < tokens.count && tokens.starts[containing] < restart) restart = tokens.starts[containing];
  // A string followed only by white space up to the change looked into it for a colon.
  const before = containing - 1;
  if (before >= 0 && tokens.kinds[before] === STRING_TOKEN && allSpace(text, tokens.ends[before], changeStart)) {
    restart = tokens.starts[before];
  }
  for (let i = 0; i < failedQuotes.count && failedQuotes.positions[i] < restart; i += 1) {
    if (failedQuotes.lastReads[i] >= changeStart) return failedQuotes.positions[i];
  }
  return restart;
}

function lineStartsAfterEdit(
  previous: HighlightSnapshot,
  text: string,
  changeStart: number,
  oldChangeEnd: number,
  newChangeEnd: number,
): HighlightSnapshot["lineStarts"] {
  const old = previous.lineStarts;
  const lines = new IntBuffer(old.count + 16);
  let kept = 0;
  while (kept < old.count && old.data[kept] <= changeStart) kept += 1;
  lines.appendShifted(old.data, 0, kept, 0);
  for (let i = text.indexOf("\n", changeStart); i >= 0 && i < newChangeEnd; i = text.indexOf("\n", i + 1)) {
    lines.push(i + 1);
  }
  let resume = kept;
  while (resume < old.count && old.data[resume] <= oldChangeEnd) resume += 1;
  lines.appendShifted(old.data, resume, old.count, newChangeEnd - oldChangeEnd);
  return { count: lines.length, data: lines.data };
}

function fullSnapshot(text: string): HighlightSnapshot {
  const empty: HighlightSnapshot = {
    text: "",
    tokens: { count: 0, starts: new Int32Array(0), ends: new Int32Array(0), kinds: new Uint8Array(0) },
    failedQuotes: { count: 0, positions: new Int32Array(0), lastReads: new Int32Array(0) },
    lineStarts: { count: 1, data: new Int32Array([0]) },
  };
  return text === "" ? empty : advanceHighlight(empty, text);
}

export function advanceHighlight(previous: HighlightSnapshot | null, text: string): HighlightSnapshot {
  if (previous === null) return fullSnapshot(text);
  if (previous.text === text) return previous;

  const oldText = previous.text;
  const changeStart = commonPrefixLength(oldText, text);
  const tail = commonSuffixLength(oldText, text, Math.min(oldText.length, text.length) - changeStart);
  const oldChangeEnd = oldText.length - tail;
  const newChangeEnd = text.length - tail;
  const shift = text.length - oldText.length;

  const old = previous.tokens;
  const restart = restartPosition(previous, changeStart);
  const keptTokens = firstTokenEndingAfter(old, restart);
  const tokens = new TokenBuffer(old.count + 64);
  tokens.appendShifted(old, 0, keptTokens, 0);

  const oldFailed = previous.failedQuotes;
  const failedPositions = new IntBuffer(oldFailed.count + 16);
  const failedLastReads = new IntBuffer(oldFailed.count + 16);
  let keptFailed = 0;
  while (keptFailed < oldFailed.count && oldFailed.positions[keptFailed] < restart) keptFailed += 1;
  failedPositions.appendShifted(oldFailed.positions, 0, keptFailed, 0);
  failedLastReads.appendShifted(oldFailed.lastReads, 0, keptFailed, 0);

  // Old tokens wholly before the position being asked about are passed over once, in order.
  let oldToken = keptTokens;
  const stop = scanJsonTokens(
    text,
    restart,
    {
      token: (kind, start, end) => tokens.push(kind, start, end),
      failedQuote(position, lastRead) {
        failedPositions.push(position);
        failedLastReads.push(lastRead);
      },
    },
    (position) => {
      // The look-behind of one character must lie in the unchanged tail as well.
      if (position <= newChangeEnd) return false;
      const oldPosition = position - shift;
      while (oldToken < old.count && old.ends[oldToken] <= oldPosition) oldToken += 1;
      return oldToken >= old.count || old.starts[oldToken] >= oldPosition;
    },
  );

  if (stop < text.length) {
    const oldStop = stop - shift;
    tokens.appendShifted(old, oldToken, old.count, shift);
    let resumeFailed = keptFailed;
    while (resumeFailed < oldFailed.count && oldFailed.positions[resumeFailed] < oldStop) resumeFailed += 1;
    failedPositions.appendShifted(oldFailed.positions, resumeFailed, oldFailed.count, shift);
    failedLastReads.appendShifted(oldFailed.lastReads, resumeFailed, oldFailed.count, shift);
  }

  return {
    text,
    tokens: tokens.list(),
    failedQuotes: { count: failedPositions.length, positions: failedPositions.data, lastReads: failedLastReads.data },
    lineStarts: lineStartsAfterEdit(previous, text, changeStart, oldChangeEnd, newChangeEnd),
  };
}

export function lineCount(snapshot: HighlightSnapshot): number {
  return snapshot.lineStarts.count;
}

/** [start, end) of line `line`, without its line break. */
export function lineBounds(snapshot: HighlightSnapshot, line: number): [number, number] {
  const { data, count } = snapshot.lineStarts;
  const start = data[line];
  const end = line + 1 < count ? data[line + 1] - 1 : snapshot.text.length;
  return [start, end];
}
