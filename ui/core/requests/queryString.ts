// Keeping the URL's query string and the Params table in step. The URL is what is sent; the
// table is its query shown as rows, plus the rows the URL does not carry (switched off, or not
// typed into yet), which stay in the table where they are:
// - editing the URL replaces the rows the URL carries, in order, with its query's pairs;
// - editing the rows rewrites only the query: pairs the user did not change keep their text
//   as typed, new or changed ones are encoded as a browser form would; the text before "?"
//   and the "#fragment" are never touched.

import { decodeFormPair, encodeFormPairs } from "./formEncoding";
import { isBlankRow, type KeyValueRow } from "./keyValueRows";

export interface UrlParts {
  /** Everything before the query's "?". */
  base: string;
  /** The text between "?" and "#", or null when the URL has no "?". */
  query: string | null;
  /** "#" and what follows it, or "". */
  fragment: string;
}

export function splitUrl(url: string): UrlParts {
  const hash = url.indexOf("#");
  const beforeFragment = hash < 0 ? url : url.slice(0, hash);
  const fragment = hash < 0 ? "" : url.slice(hash);
  const question = beforeFragment.indexOf("?");
  if (question < 0) return { base: beforeFragment, query: null, fragment };
  return { base: beforeFragment.slice(0, question), query: beforeFragment.slice(question + 1), fragment };
}

interface QueryPiece {
  text: string;
  key: string;
  value: string;
}

function queryPieces(query: string | null): QueryPiece[] {
  if (!query) return [];
  return query
    .split("&")
    .filter((text) => text !== "")
    .map((text) => {
      const [key, value] = decodeFormPair(text);
      return { text, key, value };
    });
}

/** The query's pairs as switched-on rows, decoded; no "?" means no rows. */
export function paramsFromUrl(url: string): KeyValueRow[] {
  return queryPieces(splitUrl(url).query).map(({ key, value }) => ({ key, value, active: true }));
}

/** Whether a row shows up in the URL's query. */
function inUrl(row: KeyValueRow): boolean {
  return row.active && !isBlankRow(row);
}

/**
 * The table after the URL was edited: the rows the URL carries are replaced, in order, by the
 * URL's pairs (surplus rows go, extra pairs are added at the end); the other rows stay in place.
 */
export function syncParamsFromUrl(url: string, rows: readonly KeyValueRow[]): KeyValueRow[] {
  const pairs = paramsFromUrl(url);
  let next = 0;
  const result: KeyValueRow[] = [];
  for (const row of rows) {
    if (!inUrl(row)) result.push(row);
    else if (next < pairs.length) result.push(pairs[next++]);
  }
  return [...result, ...pairs.slice(next)];
}

/** The URL after the rows were edited: its query rewritten from the rows it should carry. */
export function urlWithParams(url: string, rows: readonly KeyValueRow[]): string {
  const { base, query, fragment } = splitUrl(url);
  const unused = queryPieces(query);
  const pieces = rows.filter(inUrl).map((row) => {
    const same = unused.findIndex((piece) => piece.key === row.key && piece.value === row.value);
    if (same < 0) return encodeFormPairs([[row.key, row.value]]);
    return unused.splice(same, 1)[0].text;
  });
  return pieces.length === 0 ? base + fragment : `${base}?${pieces.join("&")}${fragment}`;
}

/** The URL with one more pair at the end of its query, encoded as a form would. */
export function appendQueryParam(url: string, key: string, value: string): string {
  const { base, query, fragment } = splitUrl(url);
  const pair = encodeFormPairs([[key, value]]);
  return `${base}?${query ? `${query}&${pair}` : pair}${fragment}`;
}
