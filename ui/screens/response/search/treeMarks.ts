// What the tree marks while a search is open: every occurrence of the query in the keys and/or
// values of the drawn lines, and the current match, located from its offset in the body to its
// line, its part (key or value) and which occurrence in that part it is.

import type { SearchQuery } from "../../../core";
import { NO_KEY, STRING, type JsonLines } from "../lines/JsonLines";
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
}

export interface CurrentInTree {
  line: number;
  part: "key" | "value";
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

/** Where the match at `offset` is shown, or null when no line shows it. */
export function locateMatch(lines: JsonLines, query: SearchQuery, offset: number): CurrentInTree | null {
  const line = lineOfOffset(lines, offset);
  if (line < 0) return null;
  const part = partAt(lines, line, offset);
  if (!part) return null;
  // Occurrences before it in the same key or value, counted in that text decoded as the tree
  // marks them: the match starts where a character does (never inside an escape), so what comes
  // before it in a string is a string's text of its own.
  const isQuoted = part === "key" || lines.kind(line) === STRING;
  const start =
    (part === "key" && lines.keyAt(line) !== NO_KEY ? lines.keyAt(line) : lines.valueAt(line)) + (isQuoted ? 1 : 0);
  const before = lines.text.slice(start, offset);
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
