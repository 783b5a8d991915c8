// The folders of every project shown so far, keyed by project uid, in the order they were
// loaded. Each change replaces only the affected project's list.

import { ObservableStore } from "../store/ObservableStore";
import type { FolderRecord } from "./types";

export interface FolderState {
  foldersByProject: Readonly<Record<string, readonly FolderRecord[]>>;
}

export class FolderStore extends ObservableStore<FolderState> {
  constructor() {
    super({ foldersByProject: Object.freeze({}) });
  }

  setFolders(projectId: string, folders: readonly FolderRecord[]): void {
    this.replace({
      foldersByProject: Object.freeze({
        ...this.getSnapshot().foldersByProject,
        [projectId]: Object.freeze([...folders]),
      }),
    });
  }

  /** Replaces the folder with the same id, or adds it at the end. */
  putFolder(folder: FolderRecord): void {
    const current = this.getSnapshot().foldersByProject[folder.project_id] ?? [];
    const known = current.some((f) => f.id === folder.id);
    this.setFolders(
      folder.project_id,
      known ? current.map((f) => (f.id === folder.id ? folder : f)) : [...current, folder],
    );
  }

  removeFolders(projectId: string, ids: ReadonlySet<string>): void {
    const current = this.getSnapshot().foldersByProject[projectId] ?? [];
    this.setFolders(
      projectId,
      current.filter((f) => !ids.has(f.id)),
    );
  }
}

export const folderStore = new FolderStore();
