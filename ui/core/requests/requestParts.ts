// Reading a project's stored request parts (request_headers, request_params, request_auth and
// the form rows kept in the body row) back into records. Rows come in rowid order, which is the
// order they were saved in: a save writes a request's rows afresh, top to bottom.

import { authFromRow, NO_AUTH, type RequestAuth } from "./auth";
import { isFormBodyType, parseFormFields } from "./formFields";
import type { KeyValueRow } from "./keyValueRows";
import { syncParamsFromUrl } from "./queryString";
import { overridesFromColumns, type StoredOverrideColumns } from "./requestSettings";
import type { RequestRecord } from "./types";

export interface StoredRowPart {
  request_id: string;
  key: string;
  value: string;
  is_active: unknown;
}

export interface StoredAuth {
  request_id: string;
  auth_type: unknown;
  auth_data: unknown;
}

export interface ProjectParts {
  headers: StoredRowPart[];
  params: StoredRowPart[];
  auth: StoredAuth[];
}

// is_active defaults to 1; only a stored 0 (or "0", "false") switches a row off.
function isActive(stored: unknown): boolean {
  return !(stored === 0 || stored === "0" || stored === "false");
}

function rowsByRequest(rows: readonly StoredRowPart[]): Map<string, KeyValueRow[]> {
  const byRequest = new Map<string, KeyValueRow[]>();
  for (const row of rows) {
    const list = byRequest.get(row.request_id) ?? [];
    list.push({ key: String(row.key ?? ""), value: String(row.value ?? ""), active: isActive(row.is_active) });
    byRequest.set(row.request_id, list);
  }
  return byRequest;
}

/**
 * The records with their parts laid on. Params follow the saved URL (the URL is what is sent);
 * switched-off params come from their table. Form rows are read from a form body's text.
 */
// The inherited_headers_off column: a JSON list of lower-case names. Anything else (a damaged
// cell) switches nothing off, so every inherited header is sent as the folders say.
function namesOff(stored: unknown): string[] {
  try {
    const parsed: unknown = typeof stored === "string" ? JSON.parse(stored) : [];
    return Array.isArray(parsed) ? parsed.filter((name): name is string => typeof name === "string") : [];
  } catch {
    return [];
  }
}

/**
 * A requests row (joined with its body row) as a record: the stored list of names read, and the
 * setting columns (timeout_ms, verify_certificates, follow_redirects) as its own settings.
 */
export function recordFromRow({
  inherited_headers_off: off,
  timeout_ms,
  verify_certificates,
  follow_redirects,
  ...row
}: RequestRecord & { inherited_headers_off?: unknown } & StoredOverrideColumns): RequestRecord {
  return {
    ...row,
    inheritedHeadersOff: namesOff(off),
    settings: overridesFromColumns({ timeout_ms, verify_certificates, follow_redirects }),
  };
}

export function withParts(records: readonly RequestRecord[], parts: ProjectParts): RequestRecord[] {
  const headers = rowsByRequest(parts.headers);
  const params = rowsByRequest(parts.params);
  const auth = new Map<string, RequestAuth>();
  for (const row of parts.auth) auth.set(row.request_id, authFromRow(row.auth_type, row.auth_data));
  return records.map((record) => ({
    ...record,
    params: syncParamsFromUrl(record.url ?? "", params.get(record.id) ?? []),
    headers: headers.get(record.id) ?? [],
    auth: auth.get(record.id) ?? NO_AUTH,
    formFields: isFormBodyType(record.body_type) ? parseFormFields(record.body) : [],
  }));
}
