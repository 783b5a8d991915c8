// Runs the SQL for a project's folders and for moving items of its tree through the shared
// DatabaseService. Deleting a folder and moving an item are each one batch (one transaction).

import type { BatchStatement } from "../db/SqlClient";
import { DatabaseBackedService, singleInstance } from "../db/DatabaseBackedService";
import { keyAfter } from "./orderKeys";
import { LAST_KEY_QUERY, lastKeyValues } from "./endOfFolder";
import {
  FOLDER_SETTINGS_COLUMNS,
  settingsColumns,
  settingsFromRow,
  type FolderSettings,
  type StoredFolderSettings,
} from "./folderSettings";
import type { FolderRecord, TreeItemRef } from "./types";

type StoredFolder = Pick<FolderRecord, "id" | "project_id" | "parent_id" | "name" | "sort_key"> &
  StoredFolderSettings & { collapsed: number };

// The folder and every folder inside it, at any depth.
const FOLDER_AND_DESCENDANTS = `WITH RECURSIVE inside(id) AS (
  SELECT $1 UNION SELECT c.id FROM collections c JOIN inside ON c.parent_id = inside.id)
  SELECT id FROM inside`;

export class FolderService extends DatabaseBackedService {
  static readonly getInstance = singleInstance(() => new FolderService());

  async getFolders(projectId: string): Promise<FolderRecord[]> {
    const db = await this.db();
    // Folders without a key keep the order they were made in.
    const rows = await db.select<StoredFolder>(
      `SELECT id, project_id, parent_id, name, sort_key, collapsed, ${FOLDER_SETTINGS_COLUMNS} FROM collections WHERE project_id = $1 ORDER BY created_at, rowid`,
      [projectId],
    );
    return rows.map((row) => {
      const { settings, unreadable } = settingsFromRow(row);
      return {
        id: row.id,
        project_id: row.project_id,
        parent_id: row.parent_id,
        name: String(row.name ?? ""),
        sort_key: row.sort_key,
        collapsed: Boolean(row.collapsed),
        ...settings,
        unreadable,
      };
    });
  }

  /** A key after every item the folder (null: the top level) holds now. */
  async keyAtEnd(projectId: string, folderId: string | null): Promise<string> {
    const db = await this.db();
    const [row] = await db.select<{ last: string | null }>(LAST_KEY_QUERY, lastKeyValues(projectId, folderId));
    return keyAfter(row?.last ?? null);
  }

  async createFolder(folder: FolderRecord): Promise<void> {
    const db = await this.db();
    await db.execute(
      `INSERT INTO collections (id, project_id, parent_id, name, sort_key, collapsed, ${FOLDER_SETTINGS_COLUMNS}) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)`,
      [
        folder.id,
        folder.project_id,
        folder.parent_id,
        folder.name,
        folder.sort_key,
        folder.collapsed ? 1 : 0,
        ...settingsColumns(folder),
      ],
    );
  }

  async saveSettings(id: string, settings: FolderSettings): Promise<void> {
    await (
      await this.db()
    ).execute("UPDATE collections SET headers = $1, variables = $2, auth_type = $3, auth_data = $4 WHERE id = $5", [
      ...settingsColumns(settings),
      id,
    ]);
  }

  async renameFolder(id: string, name: string): Promise<void> {
    await (await this.db()).execute("UPDATE collections SET name = $1 WHERE id = $2", [name, id]);
  }

  async setCollapsed(id: string, collapsed: boolean): Promise<void> {
    await (await this.db()).execute("UPDATE collections SET collapsed = $1 WHERE id = $2", [collapsed ? 1 : 0, id]);
  }

  /**
   * Deletes the folder, the folders inside it and the requests inside all of them, together.
   * The requests go first and by name: the schema alone would move them to the top level.
   */
  async deleteFolder(id: string): Promise<void> {
    await (
      await this.db()
    ).batch([
      { query: `DELETE FROM requests WHERE collection_id IN (${FOLDER_AND_DESCENDANTS})`, values: [id] },
      { query: "DELETE FROM collections WHERE id = $1", values: [id] },
    ]);
  }

  /** Writes the item's new folder and key, and the new keys of `rekeyed`, together. */
  async moveItem(
    item: TreeItemRef,
    parentId: string | null,
    sortKey: string,
    rekeyed: ReadonlyArray<{ item: TreeItemRef; sortKey: string }>,
  ): Promise<void> {
    const update = (ref: TreeItemRef, key: string): BatchStatement =>
      ref.kind === "folder"
        ? { query: "UPDATE collections SET sort_key = $1 WHERE id = $2", values: [key, ref.id] }
        : { query: "UPDATE requests SET sort_key = $1 WHERE id = $2", values: [key, ref.id] };
    const moved: BatchStatement =
      item.kind === "folder"
        ? {
            query: "UPDATE collections SET parent_id = $1, sort_key = $2 WHERE id = $3",
            values: [parentId, sortKey, item.id],
          }
        : {
            query: "UPDATE requests SET collection_id = $1, sort_key = $2 WHERE id = $3",
            values: [parentId, sortKey, item.id],
          };
    await (await this.db()).batch([...rekeyed.map(({ item: ref, sortKey: key }) => update(ref, key)), moved]);
  }
}
