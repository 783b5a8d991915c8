// The last order key among a folder's items (sub-folders and requests alike), read from the
// database, so that a new item goes after everything the folder holds, including items this
// page has not loaded.

import type { SqlValue } from "../db/SqlClient";

export const LAST_KEY_QUERY = `SELECT max(sort_key) AS last FROM (
  SELECT sort_key FROM requests WHERE project_id = $1 AND collection_id IS $2
  UNION ALL
  SELECT sort_key FROM collections WHERE project_id = $1 AND parent_id IS $2)`;

export function lastKeyValues(projectId: string, folderId: string | null | undefined): SqlValue[] {
  return [projectId, folderId ?? null];
}
