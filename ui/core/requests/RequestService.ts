// Runs the SQL for requests and their parts through the shared DatabaseService. createRequest and
// updateRequest run each statement as its own command; saveRequest and duplicateRequest send all
// of their statements as one batch, so a request is written whole or not at all.

import { DatabaseBackedService, singleInstance } from "../db/DatabaseBackedService";
import { LAST_KEY_QUERY, lastKeyValues } from "../folders/endOfFolder";
import { keyAfter } from "../folders/orderKeys";
import { newId } from "../ids";
import { authData } from "./auth";
import { duplicateStatements } from "./duplicateStatements";
import { recordFromRow, withParts, type ProjectParts, type StoredAuth, type StoredRowPart } from "./requestParts";
import { saveStatements } from "./saveStatements";
import type { RequestChanges, RequestRecord, RequestSave } from "./types";
import { BODY_FIELDS, buildUpdate, isPresent, REQUEST_FIELDS } from "./updateStatements";

const SELECT_REQUEST =
  "SELECT r.*, rb.body_type, rb.raw_data as body FROM requests r LEFT JOIN request_body rb ON r.id = rb.request_id";

const INSERT_BODY = "INSERT INTO request_body (id, request_id, body_type, raw_data) VALUES ($1, $2, $3, $4)";

export type NewRequest = Pick<RequestRecord, "id" | "project_id" | "name" | "method"> &
  Partial<Pick<RequestRecord, "collection_id" | "url" | "body" | "body_type" | "sort_key" | "auth">>;

export class RequestService extends DatabaseBackedService {
  static readonly getInstance = singleInstance(() => new RequestService());

  async getRequests(projectId: string): Promise<RequestRecord[]> {
    const db = await this.db();
    const rows = await db.select<RequestRecord>(
      // Oldest first, the order the rows were written in, which inLoadOrder foresees.
      `${SELECT_REQUEST} WHERE r.project_id = $1 ORDER BY r.rowid`,
      [projectId],
    );
    return rows.map(recordFromRow);
  }

  /** Writes the request; without a sort_key it goes after every item of its folder. Answers its key. */
  async createRequest(record: NewRequest): Promise<string> {
    const db = await this.db();
    let sortKey = record.sort_key;
    if (sortKey == null) {
      const [row] = await db.select<{ last: string | null }>(
        LAST_KEY_QUERY,
        lastKeyValues(record.project_id, record.collection_id),
      );
      sortKey = keyAfter(row?.last ?? null);
    }
    await db.execute(
      "INSERT INTO requests (id, collection_id, project_id, name, method, url, sort_key) VALUES ($1, $2, $3, $4, $5, $6, $7)",
      [
        record.id,
        record.collection_id ?? null,
        record.project_id,
        record.name,
        record.method,
        record.url ?? "",
        sortKey,
      ],
    );
    await db.execute(INSERT_BODY, [newId(), record.id, record.body_type || "none", record.body || null]);
    if (record.auth) {
      await db.execute("INSERT INTO request_auth (id, request_id, auth_type, auth_data) VALUES ($1, $2, $3, $4)", [
        newId(),
        record.id,
        record.auth.type,
        authData(record.auth),
      ]);
    }
    return sortKey;
  }

  /** Updates the present fields; a body change updates the body row, or inserts it when missing. */
  async updateRequest(changes: RequestChanges & { id: string }): Promise<void> {
    const db = await this.db();
    const { id } = changes;

    const requestUpdate = buildUpdate("requests", REQUEST_FIELDS, changes, "id", id);
    if (requestUpdate) await db.execute(requestUpdate.query, requestUpdate.values);

    if (!isPresent(changes, "body") && !isPresent(changes, "body_type")) return;
    const bodyRows = await db.select("SELECT id FROM request_body WHERE request_id = $1", [id]);
    if (bodyRows.length > 0) {
      const bodyUpdate = buildUpdate("request_body", BODY_FIELDS, changes, "request_id", id);
      if (bodyUpdate) await db.execute(bodyUpdate.query, bodyUpdate.values);
    } else {
      await db.execute(INSERT_BODY, [newId(), id, changes.body_type || "none", changes.body || null]);
    }
  }

  /** The stored headers, params and auth of every request of the project, in saved order. */
  async getRequestParts(projectId: string): Promise<ProjectParts> {
    const db = await this.db();
    const rowsOf = (table: string) =>
      db.select<StoredRowPart>(
        `SELECT t.request_id, t.key, t.value, t.is_active FROM ${table} t JOIN requests r ON r.id = t.request_id WHERE r.project_id = $1 ORDER BY t.rowid`,
        [projectId],
      );
    const [headers, params, auth] = await Promise.all([
      rowsOf("request_headers"),
      rowsOf("request_params"),
      db.select<StoredAuth>(
        "SELECT a.request_id, a.auth_type, a.auth_data FROM request_auth a JOIN requests r ON r.id = a.request_id WHERE r.project_id = $1 ORDER BY a.rowid",
        [projectId],
      ),
    ]);
    return { headers, params, auth };
  }

  /** The stored request with every part of it, or null when the project has no such request. */
  async getFullRequest(id: string, projectId: string): Promise<RequestRecord | null> {
    const db = await this.db();
    const [row] = await db.select<RequestRecord>(`${SELECT_REQUEST} WHERE r.id = $1 AND r.project_id = $2`, [
      id,
      projectId,
    ]);
    if (!row) return null;
    const rowsOf = (table: string) =>
      db.select<StoredRowPart>(
        `SELECT request_id, key, value, is_active FROM ${table} WHERE request_id = $1 ORDER BY rowid`,
        [id],
      );
    const headers = await rowsOf("request_headers");
    const params = await rowsOf("request_params");
    const auth = await db.select<StoredAuth>(
      "SELECT request_id, auth_type, auth_data FROM request_auth WHERE request_id = $1 ORDER BY rowid",
      [id],
    );
    return withParts([recordFromRow(row)], { headers, params, auth })[0];
  }

  /** Keeps the filter for the request (NULL for none); a request not stored (a draft) is left alone. */
  async setResponseFilter(id: string, projectId: string, filter: string): Promise<void> {
    const db = await this.db();
    await db.execute("UPDATE requests SET response_filter = $1 WHERE id = $2 AND project_id = $3", [
      filter === "" ? null : filter,
      id,
      projectId,
    ]);
  }

  async renameRequest(id: string, projectId: string, name: string): Promise<void> {
    const db = await this.db();
    await db.execute("UPDATE requests SET name = $1 WHERE id = $2 AND project_id = $3", [name, id, projectId]);
  }

  /**
   * Copies the stored request with all its parts under the id `copyId`, in one transaction (see
   * duplicateStatements). Nothing is written when the project has no request `id`.
   */
  async duplicateRequest(id: string, projectId: string, copyId: string): Promise<void> {
    const db = await this.db();
    await db.batch(duplicateStatements(id, copyId, projectId));
  }

  /** Deletes the request; the schema's cascades take its body, headers, params and auth with it. */
  async deleteRequest(id: string, projectId: string): Promise<void> {
    const db = await this.db();
    await db.execute("DELETE FROM requests WHERE id = $1 AND project_id = $2", [id, projectId]);
  }

  /** Writes the present fields and parts in one transaction. */
  async saveRequest(save: RequestSave & { id: string }): Promise<void> {
    const statements = saveStatements(save.id, save);
    if (statements.length === 0) return;
    const db = await this.db();
    await db.batch(statements);
  }
}
