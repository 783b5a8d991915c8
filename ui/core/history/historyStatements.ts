// The SQL of the history, in one place. The list queries read columns only: `details` and the
// bodies stay in the database until one entry is opened. Two computed columns tell a list row
// whether its entry can be opened at all (details that are JSON with a version, and the kept
// body when one is counted), so an entry another program wrote shows as unreadable in the list.
// The JSON is looked into only once it is known to be JSON text: json_type fails the whole query
// on anything else, and one bad row must not break the list.

import type { BatchStatement } from "../db/SqlClient";
import type { BuiltEntry } from "./historyEntry";

const SUMMARY_COLUMNS = `id, request_id, sent_at, method, url, outcome, status, time_ms, size, body_bytes,
  (CASE WHEN typeof(details) = 'text' AND json_valid(details)
    THEN coalesce(json_type(details, '$.version') = 'integer', 0) ELSE 0 END) AS details_readable,
  (body_bytes = 0 OR EXISTS (SELECT 1 FROM history_bodies b WHERE b.entry_id = history_entries.id)) AS body_present`;

export const PROJECT_LIST_QUERY = `SELECT ${SUMMARY_COLUMNS} FROM history_entries WHERE project_id = $1 ORDER BY sent_at DESC, rowid DESC`;

export const REQUEST_LIST_QUERY = `SELECT ${SUMMARY_COLUMNS} FROM history_entries WHERE project_id = $1 AND request_id = $2 ORDER BY sent_at DESC, rowid DESC`;

export const ENTRY_QUERY = `SELECT id, request_id, sent_at, method, url, outcome, status, time_ms, size, body_bytes, details,
  (SELECT body FROM history_bodies b WHERE b.entry_id = history_entries.id) AS body
  FROM history_entries WHERE id = $1 AND project_id = $2`;

export function insertStatements(entry: BuiltEntry): BatchStatement[] {
  const { row, body } = entry;
  const statements: BatchStatement[] = [
    {
      query: `INSERT INTO history_entries (id, project_id, request_id, sent_at, method, url, outcome, status, time_ms, size, body_bytes, details)
        VALUES ($1, $2, (SELECT id FROM requests WHERE id = $3), $4, $5, $6, $7, $8, $9, $10, $11, $12)`,
      values: [
        row.id,
        row.project_id,
        row.request_id,
        row.sent_at,
        row.method,
        row.url,
        row.outcome,
        row.status,
        row.time_ms,
        row.size,
        row.body_bytes,
        row.details,
      ],
    },
  ];
  if (body !== null) {
    statements.push({ query: "INSERT INTO history_bodies (entry_id, body) VALUES ($1, $2)", values: [row.id, body] });
  }
  return statements;
}

/**
 * The project's oldest entries past its limit, at most a batch of them: deleted in the batch that
 * writes a new entry, so a recording is one call. The schema's cascade takes an entry's body with
 * it.
 */
export function prunePastProjectLimit(projectId: string, maxEntries: number, batchSize: number): BatchStatement {
  return {
    query: `DELETE FROM history_entries WHERE id IN (SELECT id FROM (
        SELECT id, sent_at, rowid AS r FROM history_entries WHERE project_id = $1
        ORDER BY sent_at DESC, rowid DESC LIMIT -1 OFFSET $2)
      ORDER BY sent_at, r LIMIT $3)`,
    values: [projectId, maxEntries, batchSize],
  };
}

/**
 * The oldest entries with a kept body while all kept bodies together are past their limit (their
 * ids and body bytes, so the controller knows what went).
 */
export const PAST_BODY_LIMIT = `SELECT id, body_bytes FROM (
    SELECT id, body_bytes, sent_at, rowid AS r, SUM(body_bytes) OVER (ORDER BY sent_at DESC, rowid DESC) AS kept
    FROM history_entries WHERE body_bytes > 0)
  WHERE kept > $1 ORDER BY sent_at, r LIMIT $2`;

export const KEPT_BODY_BYTES = "SELECT coalesce(SUM(body_bytes), 0) AS kept FROM history_entries";

export function deleteEntriesStatement(ids: readonly string[]): BatchStatement {
  return {
    query: `DELETE FROM history_entries WHERE id IN (${ids.map((_, i) => `$${i + 1}`).join(", ")})`,
    values: ids,
  };
}

export const ORPHAN_SWEEP =
  "DELETE FROM history_bodies WHERE NOT EXISTS (SELECT 1 FROM history_entries e WHERE e.id = history_bodies.entry_id)";

export const CLEAR_PROJECT = "DELETE FROM history_entries WHERE project_id = $1";
