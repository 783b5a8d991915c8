// The statements of one full save of a request, run together as one batch (one transaction):
// its own fields, its body row (updated, or inserted when missing), and its headers, params and
// auth, each replaced as a whole by deleting the request's rows and inserting the new ones in
// order, and its own settings. Only the parts present in the save are written.

import type { SqlValue } from "../db/SqlClient";
import { newId } from "../ids";
import { authData } from "./auth";
import { formFieldsText, isFormBodyType } from "./formFields";
import { isBlankRow, type KeyValueRow } from "./keyValueRows";
import { overrideColumns } from "./requestSettings";
import type { RequestSave } from "./types";
import { BODY_FIELDS, buildUpdate, isPresent, REQUEST_FIELDS, type Statement } from "./updateStatements";

// The body row is made in the same batch when the request has none yet.
const INSERT_MISSING_BODY =
  "INSERT INTO request_body (id, request_id, body_type, raw_data) SELECT $1, $2, $3, $4 WHERE NOT EXISTS (SELECT 1 FROM request_body WHERE request_id = $2)";

/** What raw_data holds: a form body's rows as JSON, any other body's text. */
export function storedBody(save: RequestSave): string | null | undefined {
  if (isFormBodyType(save.body_type) && save.formFields !== undefined) return formFieldsText(save.formFields);
  return save.body;
}

function replaceRows(
  table: "request_headers" | "request_params",
  id: string,
  rows: readonly KeyValueRow[],
): Statement[] {
  const insert = `INSERT INTO ${table} (id, request_id, key, value, is_active) VALUES ($1, $2, $3, $4, $5)`;
  return [
    { query: `DELETE FROM ${table} WHERE request_id = $1`, values: [id] },
    // The table's empty last row is not a row of the request.
    ...rows
      .filter((row) => !isBlankRow(row))
      .map((row) => ({ query: insert, values: [newId(), id, row.key, row.value, row.active ? 1 : 0] as SqlValue[] })),
  ];
}

export function saveStatements(id: string, save: RequestSave): Statement[] {
  const statements: Statement[] = [];
  const requestUpdate = buildUpdate("requests", REQUEST_FIELDS, save, "id", id);
  if (requestUpdate) statements.push(requestUpdate);

  const body = storedBody(save);
  const bodyChanges = { body, body_type: save.body_type };
  if (isPresent(bodyChanges, "body") || isPresent(bodyChanges, "body_type")) {
    const bodyUpdate = buildUpdate("request_body", BODY_FIELDS, bodyChanges, "request_id", id);
    if (bodyUpdate) statements.push(bodyUpdate);
    statements.push({ query: INSERT_MISSING_BODY, values: [newId(), id, save.body_type || "none", body ?? null] });
  }

  if (save.headers !== undefined) statements.push(...replaceRows("request_headers", id, save.headers));
  if (save.params !== undefined) statements.push(...replaceRows("request_params", id, save.params));
  if (save.inheritedHeadersOff !== undefined) {
    statements.push({
      query: "UPDATE requests SET inherited_headers_off = $1 WHERE id = $2",
      values: [JSON.stringify(save.inheritedHeadersOff), id],
    });
  }
  if (save.settings !== undefined) {
    statements.push({
      query: "UPDATE requests SET timeout_ms = $1, verify_certificates = $2, follow_redirects = $3 WHERE id = $4",
      values: [...overrideColumns(save.settings), id],
    });
  }
  if (save.auth !== undefined) {
    statements.push(
      { query: "DELETE FROM request_auth WHERE request_id = $1", values: [id] },
      {
        query: "INSERT INTO request_auth (id, request_id, auth_type, auth_data) VALUES ($1, $2, $3, $4)",
        values: [newId(), id, save.auth.type, authData(save.auth)],
      },
    );
  }
  return statements;
}
