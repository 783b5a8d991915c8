// The requests of every project shown so far, keyed by project uid, in display order. Each
// operation replaces only the affected project's list; the others keep their identity.

import { ObservableStore } from "../store/ObservableStore";
import type { RequestRecord, RequestUpdate } from "./types";

export type RequestsByProject = Readonly<Record<string, readonly RequestRecord[]>>;

export interface RequestState {
  requestsByProject: RequestsByProject;
}

/** The record with every defined field of `changes` laid over it. */
export function overlay<T extends object>(record: T, changes: object): T {
  const result: Record<string, unknown> = { ...(record as Record<string, unknown>) };
  for (const [key, value] of Object.entries(changes)) if (value !== undefined) result[key] = value;
  return result as T;
}

export class RequestStore extends ObservableStore<RequestState> {
  constructor() {
    super({ requestsByProject: Object.freeze({}) });
  }

  private setList(projectId: string, list: readonly RequestRecord[]): void {
    const requestsByProject = Object.freeze({
      ...this.getSnapshot().requestsByProject,
      [projectId]: Object.freeze([...list]),
    });
    this.replace({ requestsByProject });
  }

  setRequests(projectId: string, list: readonly RequestRecord[]): void {
    this.setList(projectId, list);
  }

  /** Holds no list for the project any more, as before its first load. */
  forgetProject(projectId: string): void {
    const { [projectId]: _forgotten, ...others } = this.getSnapshot().requestsByProject;
    this.replace({ requestsByProject: Object.freeze(others) });
  }

  addRequest(record: RequestRecord): void {
    const current = this.getSnapshot().requestsByProject[record.project_id] ?? [];
    this.setList(record.project_id, [record, ...current]);
  }

  /**
   * Puts the record right after the one with id `afterId` in its project's list, or in front
   * when that one is not in the list.
   */
  insertAfter(afterId: string, record: RequestRecord): void {
    const current = this.getSnapshot().requestsByProject[record.project_id] ?? [];
    const at = current.findIndex((item) => item.id === afterId);
    if (at < 0) {
      this.setList(record.project_id, [record, ...current]);
      return;
    }
    this.setList(record.project_id, [...current.slice(0, at + 1), record, ...current.slice(at + 1)]);
  }

  removeRequest(projectId: string, id: string): void {
    this.removeRequests(projectId, new Set([id]));
  }

  /** Drops the requests with these ids from the project's list. */
  removeRequests(projectId: string, ids: ReadonlySet<string>): void {
    const current = this.getSnapshot().requestsByProject[projectId] ?? [];
    this.setList(
      projectId,
      current.filter((record) => !ids.has(record.id)),
    );
  }

  /**
   * The records waiting for their parts, given them (see partsPending) by `complete`; the others,
   * added or changed since, stay as they are.
   */
  completeParts(projectId: string, complete: (waiting: RequestRecord[]) => RequestRecord[]): void {
    const current = this.getSnapshot().requestsByProject[projectId] ?? [];
    const waiting = current.filter((record) => record.partsPending);
    if (waiting.length === 0) return;
    const done = new Map(
      complete(waiting.map(({ partsPending: _pending, ...record }) => record)).map((record) => [record.id, record]),
    );
    this.setList(
      projectId,
      current.map((record) => (record.partsPending ? (done.get(record.id) ?? record) : record)),
    );
  }

  /** Lays the changes over the record with that id in the project's list. */
  updateRequest(changes: RequestUpdate): void {
    const current = this.getSnapshot().requestsByProject[changes.project_id] ?? [];
    this.setList(
      changes.project_id,
      current.map((record) => (record.id === changes.id ? overlay(record, changes) : record)),
    );
  }
}

export const requestStore = new RequestStore();
