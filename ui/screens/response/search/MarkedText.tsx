// A piece of a response shown with every occurrence of the search query marked, and the current
// match marked more strongly. The marks are React elements around text nodes: the response's
// text is never read as markup.

import type { ReactNode } from "react";
import { literalPattern, type SearchQuery } from "../../../core";

/** A visible colour in both themes; the current match stands out from the others. */
// The marks set their own text colour: the token colours do not all keep their contrast on them.
export const MARK = "rounded-sm bg-yellow-200 text-gray-900 dark:bg-yellow-800 dark:text-white";
export const CURRENT_MARK =
  "rounded-sm bg-orange-300 text-gray-900 outline outline-orange-600 dark:bg-orange-700 dark:text-white dark:outline-orange-300";

/** Start offsets of the non-overlapping occurrences of the query in `text`. */
export function occurrences(text: string, query: SearchQuery): number[] {
  const pattern = literalPattern(query);
  const found: number[] = [];
  for (let match = pattern.exec(text); match; match = pattern.exec(text)) found.push(match.index);
  return found;
}

/** `text` with its occurrences marked; the one numbered `current` (from 0) as the current match. */
export function MarkedText({ text, query, current }: { text: string; query: SearchQuery; current: number }) {
  const starts = occurrences(text, query);
  if (starts.length === 0) return text;
  const parts: ReactNode[] = [];
  let at = 0;
  starts.forEach((start, index) => {
    if (start > at) parts.push(text.slice(at, start));
    const isCurrent = index === current;
    parts.push(
      <mark key={start} data-current-match={isCurrent || undefined} className={isCurrent ? CURRENT_MARK : MARK}>
        {text.slice(start, start + query.text.length)}
      </mark>,
    );
    at = start + query.text.length;
  });
  if (at < text.length) parts.push(text.slice(at));
  return parts;
}
