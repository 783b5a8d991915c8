// What the tree marks while a search is open: every occurrence of the query in the keys and/or
// values of the drawn lines, and the current match, located from its offset in the body to its
// line, its part (key or value) and which occurrence in that part it is.

import type { SearchQuery } from "../../../core";
import { JsonLines, NO_KEY, STRING, type TreeLines } from "../lines/JsonLines";
import { lineOfOffset, partAt } from "../lines/lineOfOffset";
import { occurrences } from "./MarkedText";

export interface LineMarks {
  query: SearchQuery;
  /** Whether keys, values are marked (the search's Keys / Values / Both). */
  key: boolean;
  value: boolean;
  currentPart: "key" | "value" | null;
  currentOccurrence: number;
}

export interface TreeSearch {
  query: SearchQuery;
  /** The current match's start in the body text, or null before there is one. */
  currentOffset: number | null;
  /** The line that shows it, when the searcher knows (the host's search does). */
  currentLine?: number | null;
}

export interface CurrentInTree {
  line: number;
  /** Null while the line is not loaded yet. */
  part: "key" | "value" | null;
  occurrence: number;
}

export function marksFor(query: SearchQuery): LineMarks {
  return {
    query,
    key: query.scope !== "values",
    value: query.scope !== "keys",
    currentPart: null,
    currentOccurrence: -1,
  };
}

/**
 * Where the match at `offset` is shown, or null when no line shows it. Its line is `knownLine`
 * when given, else found from the offset (lines the page worked out only).
 */
export function locateMatch(
  lines: TreeLines,
  query: SearchQuery,
  offset: number,
  knownLine: number | null = null,
): CurrentInTree | null {
  const line = knownLine ?? (lines instanceof JsonLines ? lineOfOffset(lines, offset) : -1);
  if (line < 0) return null;
  if (!lines.isLoaded(line)) return { line, part: null, occurrence: -1 };
  const part = partAt(lines, line, offset);
  if (!part) return null;
  // Occurrences before it in the same key or value, counted in that text decoded as the tree
  // marks them: the match starts where a character does (never inside an escape), so what comes
  // before it in a string is a string's text of its own.
  const isQuoted = part === "key" || lines.kind(line) === STRING;
  const inKey = part === "key" && lines.keyAt(line) !== NO_KEY;
  const tokenAt = inKey ? lines.keyAt(line) : lines.valueAt(line);
  const token = (inKey ? lines.keyToken(line) : lines.valueToken(line)) ?? "";
  const before = token.slice(isQuoted ? 1 : 0, offset - tokenAt);
  const occurrence = Array.from(occurrences(isQuoted ? decodedPart(before) : before, query)).length;
  return { line, part, occurrence };
}

/** A part of a string's text, decoded; as it is when it cannot be (it would end inside an escape). */
function decodedPart(raw: string): string {
  if (!raw.includes("\\")) return raw;
  try {
    return JSON.parse(`"${raw}"`) as string;
  } catch {
    return raw;
  }
}
