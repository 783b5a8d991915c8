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

/** The non-overlapping occurrences of the query in `text`, as [start, end), found as they are asked. */
export function* occurrences(text: string, query: SearchQuery): Generator<[number, number]> {
  const pattern = literalPattern(query);
  for (let match = pattern.exec(text); match; match = pattern.exec(text))
    yield [match.index, match.index + match[0].length];
}

/**
 * `text` with the parts [start, end) marked, the one numbered `current` (from 0) as the current
 * match. Parts come in increasing order; one that runs into the part before it (two matches shown
 * on one folded space) joins that mark.
 */
export function MarkedText({
  text,
  parts,
  current,
}: {
  text: string;
  parts: ReadonlyArray<readonly [number, number]>;
  current: number;
}) {
  if (parts.length === 0) return text;
  const marks: Array<{ start: number; end: number; isCurrent: boolean }> = [];
  parts.forEach(([start, end], index) => {
    const last = marks.at(-1);
    if (last && start < last.end) {
      last.end = Math.max(last.end, end);
      last.isCurrent ||= index === current;
    } else {
      marks.push({ start, end, isCurrent: index === current });
    }
  });
  const shown: ReactNode[] = [];
  let at = 0;
  for (const { start, end, isCurrent } of marks) {
    if (start > at) shown.push(text.slice(at, start));
    shown.push(
      <mark key={start} data-current-match={isCurrent || undefined} className={isCurrent ? CURRENT_MARK : MARK}>
        {text.slice(start, end)}
      </mark>,
    );
    at = end;
  }
  if (at < text.length) shown.push(text.slice(at));
  return shown;
}
