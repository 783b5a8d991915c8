// What the screens call for folders and for moving items of a project's tree: the service
// writes first, then the FolderStore (and, for requests moved or deleted with a folder, the
// RequestStore) follows. Writes to one project's tree run one after another, since a move is
// planned from the tree as the previous write left it. Failures throw with a text the sidebar
// can show.

import { ServiceUser } from "../db/DatabaseBackedService";
import { newId } from "../ids";
import { requestStore, type RequestStore } from "../requests/RequestStore";
import { responseController } from "../responses/ResponseController";
import type { RequestRecord } from "../requests/types";
import { folderContents } from "./folderContents";
import { NO_FOLDER_SETTINGS, storedSettings, type FolderSettings } from "./folderSettings";
import { FolderService } from "./FolderService";
import { folderStore, type FolderStore } from "./FolderStore";
import { planMove } from "./moveRules";
import { folderAndDescendants } from "./tree";
import type { FolderContents, FolderRecord, MoveTarget, TreeItemRef } from "./types";

export const FOLDER_NAME_REQUIRED_TEXT = "Give the folder a name";
export const NEW_FOLDER_NAME = "New Folder";

export class FolderController extends ServiceUser<FolderService> {
  private readonly store: FolderStore;
  private readonly requests: RequestStore;
  private readonly writes = new Map<string, Promise<unknown>>();

  constructor(store: FolderStore, requests: RequestStore) {
    super(FolderService.getInstance);
    this.store = store;
    this.requests = requests;
  }

  /** Reads the project's folders into the store, waiting for the project's writes before it. */
  loadFolders(projectId: string): Promise<FolderRecord[]> {
    return this.write(projectId, async () => {
      const folders = await (await this.getService()).getFolders(projectId);
      this.store.setFolders(projectId, folders);
      return folders;
    });
  }

  /** A folder after every item of `parentId` (null: the top level); a closed parent is opened to show it. */
  createFolder(projectId: string, parentId: string | null, name = NEW_FOLDER_NAME): Promise<FolderRecord> {
    return this.write(projectId, async () => {
      const trimmed = checkName(name);
      const service = await this.getService();
      const parent = parentId === null ? null : this.folder(projectId, parentId);
      const folder: FolderRecord = {
        id: newId(),
        project_id: projectId,
        parent_id: parentId,
        name: trimmed,
        sort_key: await service.keyAtEnd(projectId, parentId),
        collapsed: false,
        ...NO_FOLDER_SETTINGS,
        unreadable: null,
      };
      await service.createFolder(folder);
      this.store.putFolder(folder);
      if (parent?.collapsed) await this.storeCollapsed(parent, false);
      return folder;
    });
  }

  renameFolder(projectId: string, folderId: string, name: string): Promise<void> {
    return this.write(projectId, async () => {
      const trimmed = checkName(name);
      const folder = this.folder(projectId, folderId);
      await (await this.getService()).renameFolder(folderId, trimmed);
      this.store.putFolder({ ...folder, name: trimmed });
    });
  }

  /** Stores the folder's headers, variables and auth; refused while its stored ones cannot be read. */
  saveSettings(projectId: string, folderId: string, settings: FolderSettings): Promise<FolderRecord> {
    return this.write(projectId, async () => {
      const folder = this.folder(projectId, folderId);
      if (folder.unreadable !== null) throw new Error(folder.unreadable);
      await (await this.getService()).saveSettings(folderId, settings);
      const saved: FolderRecord = { ...folder, ...storedSettings(settings) };
      this.store.putFolder(saved);
      return saved;
    });
  }

  setCollapsed(projectId: string, folderId: string, collapsed: boolean): Promise<void> {
    return this.write(projectId, () => this.storeCollapsed(this.folder(projectId, folderId), collapsed));
  }

  /** What deleting the folder would take with it, as far as the stores know. */
  contentsOf(projectId: string, folderId: string): FolderContents {
    return folderContents(this.folders(projectId), this.requestsOf(projectId), folderId);
  }

  /** Deletes the folder with every folder and request inside it, in one transaction. */
  deleteFolder(projectId: string, folderId: string): Promise<void> {
    return this.write(projectId, async () => {
      await (await this.getService()).deleteFolder(folderId);
      const gone = folderAndDescendants(this.folders(projectId), folderId);
      const goneRequests = this.requestsOf(projectId)
        .filter((request) => request.collection_id != null && gone.has(request.collection_id))
        .map((request) => request.id);
      this.store.removeFolders(projectId, gone);
      this.requests.removeRequests(projectId, new Set(goneRequests));
      for (const id of goneRequests) void responseController.release(id);
    });
  }

  /**
   * Moves a request or folder before or after another item, or last into a folder (null: the
   * top level). A folder into itself or a folder inside it is refused (see moveRules).
   */
  moveItem(projectId: string, item: TreeItemRef, target: MoveTarget): Promise<void> {
    return this.write(projectId, async () => {
      const plan = planMove(this.folders(projectId), this.requestsOf(projectId), item, target);
      await (await this.getService()).moveItem(item, plan.parentId, plan.sortKey, plan.rekeyed);
      const folders = new Map(this.folders(projectId).map((folder) => [folder.id, folder]));
      const keys = [...plan.rekeyed, { item, sortKey: plan.sortKey }];
      for (const { item: ref, sortKey } of keys) {
        const moved = ref.id === item.id && ref.kind === item.kind;
        if (ref.kind === "folder") {
          const folder = folders.get(ref.id);
          if (folder)
            folders.set(ref.id, { ...folder, sort_key: sortKey, ...(moved ? { parent_id: plan.parentId } : {}) });
        } else {
          this.requests.updateRequest({
            id: ref.id,
            project_id: projectId,
            sort_key: sortKey,
            ...(moved ? { collection_id: plan.parentId } : {}),
          });
        }
      }
      this.store.setFolders(projectId, [...folders.values()]);
    });
  }

  private async storeCollapsed(folder: FolderRecord, collapsed: boolean): Promise<void> {
    if (folder.collapsed === collapsed) return;
    await (await this.getService()).setCollapsed(folder.id, collapsed);
    this.store.putFolder({ ...folder, collapsed });
  }

  private folders(projectId: string): readonly FolderRecord[] {
    return this.store.getSnapshot().foldersByProject[projectId] ?? [];
  }

  private requestsOf(projectId: string): readonly RequestRecord[] {
    return this.requests.getSnapshot().requestsByProject[projectId] ?? [];
  }

  private folder(projectId: string, folderId: string): FolderRecord {
    const found = this.folders(projectId).find((folder) => folder.id === folderId);
    if (!found) throw new Error("That folder no longer exists");
    return found;
  }

  private write<T>(projectId: string, work: () => Promise<T>): Promise<T> {
    const previous = this.writes.get(projectId) ?? Promise.resolve();
    const next = previous.catch(() => undefined).then(work);
    this.writes.set(projectId, next);
    return next;
  }
}

function checkName(name: string): string {
  const trimmed = name.trim();
  if (trimmed === "") throw new Error(FOLDER_NAME_REQUIRED_TEXT);
  return trimmed;
}

export const folderController = new FolderController(folderStore, requestStore);
