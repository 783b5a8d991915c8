// Runs the SQL for requests and their bodies through the shared DatabaseService. Each statement
// is its own command; nothing here wraps two of them in a transaction.

import { DatabaseService } from "../db/DatabaseService";
import { newId } from "../ids";
import type { RequestChanges, RequestRecord } from "./types";
import { buildUpdate, isPresent } from "./updateStatements";

const INSERT_BODY = "INSERT INTO request_body (id, request_id, body_type, raw_data) VALUES ($1, $2, $3, $4)";

const REQUEST_FIELDS = [
  ["name", "name"],
  ["method", "method"],
  ["url", "url"],
] as const;

const BODY_FIELDS = [
  ["body", "raw_data"],
  ["body_type", "body_type"],
] as const;

export type NewRequest = Pick<RequestRecord, "id" | "project_id" | "name" | "method"> &
  Partial<Pick<RequestRecord, "collection_id" | "url" | "body" | "body_type">>;

export class RequestService {
  private static instance: RequestService | null = null;

  dbService: DatabaseService | null = null;

  static async getInstance(): Promise<RequestService> {
    if (!RequestService.instance) {
      const created = new RequestService();
      RequestService.instance = created;
      created.dbService = await DatabaseService.getInstance();
    }
    return RequestService.instance;
  }

  private async db(): Promise<DatabaseService> {
    if (!this.dbService) this.dbService = await DatabaseService.getInstance();
    return this.dbService;
  }

  async getRequests(projectId: string): Promise<RequestRecord[]> {
    const db = await this.db();
    return db.select<RequestRecord>(
      "SELECT r.*, rb.body_type, rb.raw_data as body FROM requests r LEFT JOIN request_body rb ON r.id = rb.request_id WHERE r.project_id = $1",
      [projectId],
    );
  }

  async createRequest(record: NewRequest): Promise<void> {
    const db = await this.db();
    await db.execute(
      "INSERT INTO requests (id, collection_id, project_id, name, method, url) VALUES ($1, $2, $3, $4, $5, $6)",
      [record.id, record.collection_id ?? null, record.project_id, record.name, record.method, record.url ?? ""],
    );
    await db.execute(INSERT_BODY, [newId(), record.id, record.body_type || "none", record.body || null]);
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
}
