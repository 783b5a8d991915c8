// The statements that copy a stored request with every part of it, run as one batch (one
// transaction): the copy is whole or not there at all. Everything is copied inside the database
// from the rows as they are stored, so a body of any size never crosses the bridge and nothing
// an unsaved editor holds slips into the copy.
// The copy is placed right after the original afterwards, by an ordinary move (its order key).

import type { Statement } from "./updateStatements";

/**
 * A fresh random v4 UUID in hyphenated form, the shape newId() gives, worked out by SQLite for
 * each copied row: the batch cannot know beforehand how many header and param rows there are.
 */
export const SQL_NEW_ID =
  "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2) || '-' || " +
  "substr('89ab', 1 + (random() & 3), 1) || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))";

/** Suffix of a copy's name. */
export const COPY_SUFFIX = " copy";

// Rows of one part table of the original, in their stored order; $1 the original, $3 its project.
const partsOf = (table: string) =>
  `FROM ${table} t JOIN requests r ON r.id = t.request_id WHERE r.id = $1 AND r.project_id = $3 ORDER BY t.rowid`;

export function duplicateStatements(sourceId: string, copyId: string, projectId: string): Statement[] {
  const values = [sourceId, copyId, projectId];
  return [
    {
      query: `INSERT INTO requests (id, collection_id, project_id, name, method, url, inherited_headers_off, timeout_ms, verify_certificates, follow_redirects) SELECT $2, collection_id, project_id, name || '${COPY_SUFFIX}', method, url, inherited_headers_off, timeout_ms, verify_certificates, follow_redirects FROM requests WHERE id = $1 AND project_id = $3`,
      values,
    },
    {
      query: `INSERT INTO request_body (id, request_id, body_type, raw_data) SELECT ${SQL_NEW_ID}, $2, t.body_type, t.raw_data ${partsOf("request_body")}`,
      values,
    },
    ...(["request_headers", "request_params"] as const).map((table) => ({
      query: `INSERT INTO ${table} (id, request_id, key, value, is_active) SELECT ${SQL_NEW_ID}, $2, t.key, t.value, t.is_active ${partsOf(table)}`,
      values,
    })),
    {
      query: `INSERT INTO request_auth (id, request_id, auth_type, auth_data) SELECT ${SQL_NEW_ID}, $2, t.auth_type, t.auth_data ${partsOf("request_auth")}`,
      values,
    },
  ];
}
