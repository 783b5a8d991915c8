// The history lists shown so far: each project's entries and each saved request's own, newest
// first. A recording lays its entry in front of the lists already loaded; a list not loaded yet
// is read whole when first shown.

import { ObservableStore } from "../store/ObservableStore";
import type { HistorySummary } from "./historySummary";

export type HistoryLists = Readonly<Record<string, readonly HistorySummary[]>>;

export interface HistoryState {
  entriesByProject: HistoryLists;
  entriesByRequest: HistoryLists;
}

const put = (lists: HistoryLists, key: string, list: readonly HistorySummary[]) =>
  Object.freeze({ ...lists, [key]: Object.freeze([...list]) });

export class HistoryStore extends ObservableStore<HistoryState> {
  constructor() {
    super({ entriesByProject: Object.freeze({}), entriesByRequest: Object.freeze({}) });
  }

  setProjectEntries(projectId: string, entries: readonly HistorySummary[]): void {
    this.replace({ entriesByProject: put(this.getSnapshot().entriesByProject, projectId, entries) });
  }

  setRequestEntries(requestId: string, entries: readonly HistorySummary[]): void {
    this.replace({ entriesByRequest: put(this.getSnapshot().entriesByRequest, requestId, entries) });
  }

  /** A new entry in front of the lists it belongs to, where they are loaded. */
  addEntry(projectId: string, entry: HistorySummary): void {
    const { entriesByProject, entriesByRequest } = this.getSnapshot();
    const project = entriesByProject[projectId];
    const request = entry.requestId === null ? undefined : entriesByRequest[entry.requestId];
    this.replace({
      entriesByProject: project ? put(entriesByProject, projectId, [entry, ...project]) : entriesByProject,
      entriesByRequest:
        request && entry.requestId !== null
          ? put(entriesByRequest, entry.requestId, [entry, ...request])
          : entriesByRequest,
    });
  }

  /**
   * The project's list emptied (its history was cleared). The requests' own lists are dropped, to
   * be read again when next shown.
   */
  clearProject(projectId: string): void {
    this.replace({
      entriesByProject: put(this.getSnapshot().entriesByProject, projectId, []),
      entriesByRequest: Object.freeze({}),
    });
  }
}

export const historyStore = new HistoryStore();
