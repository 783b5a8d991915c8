// What a search of a response body looks for. In a JSON body a match counts only when it lies
// wholly inside one key or one value (a string's characters, a number, true, false, null), so
// that "Keys" and "Values" can tell them apart and punctuation never matches; in any other body
// every occurrence counts.

export type SearchScope = "keys" | "values" | "both";

export interface SearchQuery {
  text: string;
  caseSensitive: boolean;
  scope: SearchScope;
}

/** Where a match lies in a JSON body. */
export const IN_KEY = 1;
export const IN_VALUE = 2;

/** Whether a match at `place` (IN_KEY, IN_VALUE, or 0 for neither) counts under `scope`. */
export function scopeAccepts(scope: SearchScope, place: number): boolean {
  if (scope === "both") return place !== 0;
  return scope === "keys" ? place === IN_KEY : place === IN_VALUE;
}

/**
 * A pattern that finds the query literally. Without the `u` flag, case-insensitive matching
 * folds one UTF-16 unit at a time, so a match is always exactly as long as the query, and the
 * engine's literal search is far quicker over a large text than a loop of indexOf calls.
 */
export function literalPattern(query: SearchQuery): RegExp {
  const escaped = query.text.replace(/[.*+?^${}()|[\]\\/-]/g, "\\$&");
  return new RegExp(escaped, query.caseSensitive ? "g" : "gi");
}
