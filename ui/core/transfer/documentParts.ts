// Building blocks every importer shares, so that a request read from any format looks exactly
// like one the editor made: params that mirror the URL's query, form bodies in their rows, and
// an authorization the program cannot send shown as a note rather than quietly dropped.

import { NO_AUTH, type RequestAuth } from "../requests/auth";
import type { KeyValueRow } from "../requests/keyValueRows";
import { splitUrl, syncParamsFromUrl } from "../requests/queryString";
import type { VariableRow } from "../variables/variableScopes";
import type { LossLog } from "./importErrors";
import type { FolderDocument, RequestDocument } from "./projectDocument";

export function newRequest(name: string, method = "GET", url = ""): RequestDocument {
  return {
    kind: "request",
    name,
    method,
    url,
    params: [],
    headers: [],
    auth: { type: "inherit" },
    body_type: "none",
    body: "",
    formFields: [],
    inheritedHeadersOff: [],
  };
}

export function newFolder(name: string): FolderDocument {
  return { kind: "folder", name, headers: [], variables: [], auth: { type: "inherit" }, items: [] };
}

// Only what would break the query apart is escaped: "{{token}}" and spaces stay readable, as
// they are in the other program, and read back (form-decoded) to the very same key and value.
const QUERY_BREAKERS = /[%&#+]/g;
const escapeQuery = (text: string, alsoEquals: boolean) => {
  const escaped = text.replace(QUERY_BREAKERS, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`);
  return alsoEquals ? escaped.replace(/=/g, "%3D") : escaped;
};

/** One "key=value" piece of a query, written as readably as it can be read back. */
export function queryPiece(key: string, value: string): string {
  return `${escapeQuery(key, true)}=${escapeQuery(value, false)}`;
}

/**
 * A URL whose query is kept apart as rows (Insomnia, OpenAPI): the switched-on rows are added to
 * the URL's query, and the params are what the editor would show for it, the rows that are off
 * staying where they were in the list.
 */
export function urlWithQueryRows(url: string, rows: readonly KeyValueRow[]): { url: string; params: KeyValueRow[] } {
  const pieces = rows.filter((row) => row.active && (row.key !== "" || row.value !== ""));
  let full = url;
  if (pieces.length > 0) {
    const { base, query, fragment } = splitUrl(url);
    const added = pieces.map((row) => queryPiece(row.key, row.value)).join("&");
    full = `${base}?${query ? `${query}&${added}` : added}${fragment}`;
  }
  return { url: full, params: syncParamsFromUrl(full, rows) };
}

/** An auth as read from a file, and, for one that could not be brought over, the note that says so. */
export interface ReadAuth {
  auth: RequestAuth;
  /** A switched-off Authorization header naming what was there. */
  note?: KeyValueRow;
}

/**
 * An authorization Ostrelan cannot send: the request sends none, and a switched-off header says
 * what was there, so the user sees it where they would look and is not misled into "No Auth".
 */
export function unsupportedAuth(label: string, source: string): Required<ReadAuth> {
  return {
    auth: NO_AUTH,
    note: { key: "Authorization", value: `<${source} ${label} authorization: not imported>`, active: false },
  };
}

/** "GET /users/{{id}}": a name for a request that came without one. */
export function nameFromUrl(method: string, url: string): string {
  const { base } = splitUrl(url);
  const afterScheme = base.replace(/^[A-Za-z][A-Za-z0-9+.-]*:\/\/[^/]*/, "");
  const path = afterScheme === "" ? base || "/" : afterScheme;
  return `${method} ${path}`;
}

/**
 * Variables with each name once: the first row of a name is kept, as the other program would
 * have read it first, and the repeats are reported.
 */
export function firstOfEachName(rows: readonly VariableRow[], place: string, losses: LossLog): VariableRow[] {
  const seen = new Set<string>();
  const kept: VariableRow[] = [];
  for (const row of rows) {
    if (seen.has(row.key)) {
      losses.add("repeated variable names (the first value of each was kept)", place);
      continue;
    }
    seen.add(row.key);
    kept.push(row);
  }
  return kept;
}

/** Adds a variable to a table unless its name is there; a different value for it is reported. */
export function defineVariable(
  rows: VariableRow[],
  key: string,
  value: string,
  place: string,
  losses: LossLog,
  conflict: string,
): void {
  const existing = rows.find((row) => row.key === key);
  if (!existing) rows.push({ key, value, enabled: true });
  else if (existing.value !== value && value !== "") losses.add(conflict, place);
}

/** The media type of a Content-Type value, lower case, without parameters. */
export function mediaType(contentType: string | undefined): string {
  return (contentType ?? "").split(";")[0].trim().toLowerCase();
}

export const isJsonMedia = (media: string) => /^application\/(.+\+)?json$/.test(media) || media === "text/json";

export function headerValue(rows: readonly KeyValueRow[], name: string): string | undefined {
  const lower = name.toLowerCase();
  return rows.find((row) => row.active && row.key.trim().toLowerCase() === lower)?.value;
}
