// A folder record for the tree's pure tests: named by its id, in project "p", without settings.

import { NO_FOLDER_SETTINGS, type FolderRecord } from "../../../ui/core";

export const folder = (id: string, parent: string | null, collapsed = false): FolderRecord => ({
  id,
  project_id: "p",
  parent_id: parent,
  name: id,
  sort_key: null,
  collapsed,
  ...NO_FOLDER_SETTINGS,
  unreadable: null,
});
