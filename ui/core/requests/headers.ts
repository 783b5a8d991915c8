// The headers object make_http_request takes, from the Headers table. The command takes one value
// per name, so a name given on several rows (in any letter case) is sent once, under its first
// spelling, with the values joined by ", " in row order, as HTTP allows for list-valued fields.

import { sentRows, type KeyValueRow } from "./keyValueRows";

export type HeaderMap = Record<string, string>;

/** Switched-on rows with a name, in order; names and values lose surrounding blanks. */
export function joinHeaders(rows: readonly KeyValueRow[] | undefined): HeaderMap {
  const headers: HeaderMap = {};
  const spelling = new Map<string, string>();
  for (const row of sentRows(rows)) {
    const name = row.key.trim();
    const value = row.value.trim();
    const first = spelling.get(name.toLowerCase());
    if (first === undefined) {
      spelling.set(name.toLowerCase(), name);
      headers[name] = value;
    } else {
      headers[first] = `${headers[first]}, ${value}`;
    }
  }
  return headers;
}

/** The name as spelled in `headers` when it is there in any letter case. */
export function findHeader(headers: HeaderMap, name: string): string | undefined {
  const lower = name.toLowerCase();
  return Object.keys(headers).find((key) => key.toLowerCase() === lower);
}
