// What the screens call for requests: database work goes through the service first, then into
// the RequestStore. Sending goes to the host's make_http_request; the response and the values
// that were sent are laid over the record in memory only, never written to the database.

import { invoke } from "../bridge/invoke";
import { newId } from "../ids";
import { RequestService } from "./RequestService";
import { requestStore, type RequestStore } from "./RequestStore";
import type { HttpResponse, RequestChanges, RequestRecord } from "./types";

export class RequestController {
  service: RequestService | null = null;

  private readonly store: RequestStore;

  constructor(store: RequestStore) {
    this.store = store;
  }

  async getService(): Promise<RequestService> {
    if (!this.service) this.service = await RequestService.getInstance();
    return this.service;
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

  async createRequest(projectId: string, name: string, method: string): Promise<RequestRecord> {
    try {
      const record: RequestRecord = { id: newId(), project_id: projectId, name, method, url: "", collection_id: null };
      await (await this.getService()).createRequest(record);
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

  async executeRequest(record: RequestRecord): Promise<HttpResponse> {
    try {
      const response = await invoke<HttpResponse>("make_http_request", {
        method: record.method,
        url: record.url,
        headers: {},
        body: record.body || null,
      });
      this.store.updateRequest({
        id: record.id,
        project_id: record.project_id,
        url: record.url,
        method: record.method,
        response,
        body_type: record.body_type,
        body: record.body,
      });
      return response;
    } catch (error) {
      console.error("Failed to execute request:", error);
      throw error;
    }
  }
}

export const requestController = new RequestController(requestStore);
