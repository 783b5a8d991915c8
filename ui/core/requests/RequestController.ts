// What the screens call for requests: database work goes through the service first, then into
// the RequestStore. Sending goes to the host's make_http_request; the response and the values
// that were sent are laid over the record in memory only, never written to the database. A send
// started with a request id can be cancelled by that id; the host then fails it at once.

import { ServiceUser } from "../db/DatabaseBackedService";
import { folderController } from "../folders/FolderController";
import { invoke } from "../bridge/invoke";
import { historyController } from "../history/HistoryController";
import type { SendRecording } from "../history/historyEntry";
import { newId, nowIso } from "../ids";
import { responseController } from "../responses/ResponseController";
import { INHERIT_AUTH } from "./auth";
import { buildHttpRequest, sendArgs, type HttpRequestArgs } from "./httpRequest";
import { withParts } from "./requestParts";
import { RequestService } from "./RequestService";
import type { HttpSendOptions } from "./requestSettings";
import { requestStore, type RequestStore } from "./RequestStore";
import { storedBody } from "./saveStatements";
import type { HttpResponse, RequestChanges, RequestRecord, RequestSave } from "./types";

export const REQUEST_NAME_REQUIRED_TEXT = "Give the request a name";
export const REQUEST_GONE_TEXT = "The request is no longer in the project";

/** The host answers a failure as its text; anything else thrown on the way says what it is. */
const errorText = (error: unknown) =>
  typeof error === "string" ? error : error instanceof Error ? error.message : String(error);

export class RequestController extends ServiceUser<RequestService> {
  private readonly store: RequestStore;

  /** Request ids of sends in flight, and those of them the user has cancelled. */
  private readonly inFlight = new Set<string>();
  private readonly cancelled = new Set<string>();

  /** Response filters typed since the project's list was loaded, by request id: newer than the records'. */
  private readonly typedFilters = new Map<string, string>();

  constructor(store: RequestStore) {
    super(RequestService.getInstance);
    this.store = store;
  }

  /** Loads the project's list into the store; an empty list when that fails. */
  async getRequests(projectId: string): Promise<RequestRecord[]> {
    try {
      const rows = await (await this.getService()).getRequests(projectId);
      this.store.setRequests(projectId, rows);
      return rows;
    } catch (error) {
      console.error("Failed to get requests:", error);
      return [];
    }
  }

  /**
   * Loads the project's list with every part of each request (headers, params, auth, form rows)
   * into the store; an empty list when that fails. On the project's first load the list goes
   * into the store as soon as it has come, its records marked partsPending, and the parts are
   * read after it and laid on: a large project's list then has the host to itself and can be
   * shown meanwhile. When the parts cannot be read, the project's list is left out of the store
   * again rather than kept without them.
   */
  async getFullRequests(projectId: string): Promise<RequestRecord[]> {
    const first = this.store.getSnapshot().requestsByProject[projectId] === undefined;
    let listed = false;
    try {
      const service = await this.getService();
      const rows = await service.getRequests(projectId);
      if (first) {
        this.store.setRequests(
          projectId,
          rows.map((row) => ({ ...row, partsPending: true as const })),
        );
        listed = true;
      }
      const parts = await service.getRequestParts(projectId);
      if (!first) {
        const records = withParts(rows, parts);
        this.store.setRequests(projectId, records);
        return records;
      }
      this.store.completeParts(projectId, (waiting) => withParts(waiting, parts));
      return [...(this.store.getSnapshot().requestsByProject[projectId] ?? [])];
    } catch (error) {
      console.error("Failed to get requests:", error);
      if (listed) this.store.forgetProject(projectId);
      return [];
    }
  }

  /** A request after every item of its folder (`collectionId`; the top level when absent or null). */
  async createRequest(
    projectId: string,
    name: string,
    method: string,
    collectionId: string | null = null,
  ): Promise<RequestRecord> {
    try {
      const record: RequestRecord = {
        id: newId(),
        project_id: projectId,
        name,
        method,
        url: "",
        collection_id: collectionId,
        // A new request uses the auth of the folder it is in, and of any folder it moves to.
        auth: INHERIT_AUTH,
        inheritedHeadersOff: [],
      };
      record.sort_key = await (await this.getService()).createRequest(record);
      this.store.addRequest(record);
      return record;
    } catch (error) {
      console.error("Failed to create request:", error);
      throw error;
    }
  }

  async updateRequestMethod(id: string, projectId: string, method: string): Promise<void> {
    try {
      await (await this.getService()).updateRequest({ id, method });
      this.store.updateRequest({ id, project_id: projectId, method });
    } catch (error) {
      console.error("Failed to update request method:", error);
    }
  }

  /** Saves the changes; says whether the save went through. */
  async updateRequest(id: string, projectId: string, changes: RequestChanges): Promise<boolean> {
    try {
      await (await this.getService()).updateRequest({ ...changes, id });
      this.store.updateRequest({ ...changes, id, project_id: projectId });
      return true;
    } catch (error) {
      console.error("Failed to update request:", error);
      return false;
    }
  }

  /**
   * Saves the request's fields and parts together (all or nothing); says whether the save went
   * through. A form body's rows are stored as the body text, which the record then shows too.
   */
  async saveRequest(id: string, projectId: string, save: RequestSave): Promise<boolean> {
    try {
      await (await this.getService()).saveRequest({ ...save, id });
      this.store.updateRequest({ ...save, body: storedBody(save), id, project_id: projectId });
      return true;
    } catch (error) {
      console.error("Failed to save request:", error);
      return false;
    }
  }

  /**
   * The JSONPath filter last typed under the request's response ("" for none). It is kept apart
   * from the request's fields: not in the store's record (whose change would take the editor's
   * draft afresh) and not part of a save, so it is read from what was typed since the load, else
   * from the record as loaded.
   */
  responseFilterOf(record: Pick<RequestRecord, "id" | "response_filter">): string {
    return this.typedFilters.get(record.id) ?? record.response_filter ?? "";
  }

  /** Keeps the filter typed under the request's response; a request never saved has no row to keep it in. */
  async setResponseFilter(id: string, projectId: string, filter: string): Promise<void> {
    this.typedFilters.set(id, filter);
    try {
      await (await this.getService()).setResponseFilter(id, projectId, filter);
    } catch (error) {
      console.error("Failed to keep the response filter:", error);
    }
  }

  /**
   * Gives the request a new name, trimmed. A blank name is refused with
   * REQUEST_NAME_REQUIRED_TEXT before anything is written; a failed write throws the host's text.
   * Answers the name as stored.
   */
  async renameRequest(id: string, projectId: string, name: string): Promise<string> {
    const trimmed = name.trim();
    if (trimmed === "") throw new Error(REQUEST_NAME_REQUIRED_TEXT);
    try {
      await (await this.getService()).renameRequest(id, projectId, trimmed);
      this.store.updateRequest({ id, project_id: projectId, name: trimmed });
      return trimmed;
    } catch (error) {
      console.error("Failed to rename request:", error);
      throw error;
    }
  }

  /**
   * Copies the request as stored, with its body, headers, params and auth, named "<name> copy",
   * and puts the copy, read back with its parts, right after the original: in the store, and
   * through an order key written by the same move a drag makes, after a reload too. Unsaved
   * edits of the original are not part of the copy. Throws REQUEST_GONE_TEXT when the project has no such request.
   */
  async duplicateRequest(id: string, projectId: string): Promise<RequestRecord> {
    try {
      const service = await this.getService();
      const copyId = newId();
      await service.duplicateRequest(id, projectId, copyId);
      const copy = await service.getFullRequest(copyId, projectId);
      if (!copy) throw new Error(REQUEST_GONE_TEXT);
      this.store.insertAfter(id, copy);
      // Right after the original, in its folder's order too; should the move fail, the copy is
      // still whole, only further down.
      // The move needs the project's folders, which a list shown without its tree may not have.
      await folderController
        .loadFolders(projectId)
        .then(() =>
          folderController.moveItem(
            projectId,
            { kind: "request", id: copyId },
            { place: "after", item: { kind: "request", id } },
          ),
        )
        .catch((error: unknown) => console.error("Failed to place the copy after its original:", error));
      return this.store.getSnapshot().requestsByProject[projectId]?.find((r) => r.id === copyId) ?? copy;
    } catch (error) {
      console.error("Failed to duplicate request:", error);
      throw error;
    }
  }

  /** Deletes the request with all its parts and drops it from the store. */
  async deleteRequest(id: string, projectId: string): Promise<void> {
    try {
      await (await this.getService()).deleteRequest(id, projectId);
      this.store.removeRequest(projectId, id);
      void responseController.release(id);
    } catch (error) {
      console.error("Failed to delete request:", error);
      throw error;
    }
  }

  /**
   * Sends `call`, the record's effective request (see effectiveRequest), or without one what the
   * record holds as typed (see buildHttpRequest). With a `requestId` (a fresh one per send) the
   * send can be ended early through cancelRequest; a send failed by its cancel is not logged.
   * The record's fields, as typed, go into the store with the response. `options` (see
   * requestSettings) sets the time limit, certificate check, redirects and timing of the call;
   * without it the host's own defaults hold. With a `recording` the send goes into the history
   * once it has ended (response, failure or cancel), in the background.
   */
  async executeRequest(
    record: RequestRecord,
    requestId?: string,
    call?: HttpRequestArgs,
    options?: HttpSendOptions,
    recording?: SendRecording,
  ): Promise<HttpResponse> {
    const sentAt = nowIso();
    if (requestId !== undefined) this.inFlight.add(requestId);
    try {
      const response = await invoke<HttpResponse>(
        "make_http_request",
        sendArgs(call ?? buildHttpRequest(record), requestId, options),
      );
      this.store.updateRequest({
        id: record.id,
        project_id: record.project_id,
        url: record.url,
        method: record.method,
        response,
        body_type: record.body_type,
        body: record.body,
        params: record.params,
        headers: record.headers,
        auth: record.auth,
        formFields: record.formFields,
        inheritedHeadersOff: record.inheritedHeadersOff,
        settings: record.settings,
      });
      if (response.kept && options?.keepAs) responseController.remember(record.project_id, options.keepAs);
      if (recording) historyController.record(recording, { kind: "response", response }, sentAt);
      return response;
    } catch (error) {
      const cancelled = requestId !== undefined && this.cancelled.has(requestId);
      if (!cancelled) console.error("Failed to execute request:", error);
      if (recording) {
        const outcome = cancelled
          ? { kind: "cancelled" as const }
          : { kind: "failed" as const, error: errorText(error) };
        historyController.record(recording, outcome, sentAt);
      }
      throw error;
    } finally {
      if (requestId !== undefined) {
        this.inFlight.delete(requestId);
        this.cancelled.delete(requestId);
      }
    }
  }

  /**
   * Asks the host to end the send with this request id. Says whether the host took the request;
   * it does so also when that send has already ended.
   */
  async cancelRequest(requestId: string): Promise<boolean> {
    const pending = this.inFlight.has(requestId);
    if (pending) this.cancelled.add(requestId);
    try {
      await invoke("cancel_http_request", { requestId });
      return true;
    } catch (error) {
      if (pending) this.cancelled.delete(requestId);
      console.error("Failed to cancel request:", error);
      return false;
    }
  }
}

export const requestController = new RequestController(requestStore);
