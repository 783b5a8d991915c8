// A folder of requests as the interface holds it (a row of the collections table), and the tree
// the sidebar draws: folders and requests side by side in one order within each folder.

import type { RequestRecord } from "../requests/types";
import type { FolderSettings } from "./folderSettings";

export interface FolderRecord extends FolderSettings {
  id: string;
  project_id: string;
  /** The folder it sits in; null at the project's top level. */
  parent_id: string | null;
  name: string;
  /** Its place among the items of its folder; null for a folder from before folders had an order. */
  sort_key: string | null;
  /** Shown closed; kept in the database so it survives a restart. */
  collapsed: boolean;
  /** Why the stored settings cannot be read; such a folder passes nothing on and keeps its text. */
  unreadable: string | null;
}

/** One item of a folder (or of the top level): a folder or a request. */
export type TreeItemRef = { kind: "folder"; id: string } | { kind: "request"; id: string };

export interface FolderNode {
  kind: "folder";
  folder: FolderRecord;
  depth: number;
  children: TreeNode[];
}

export interface RequestNode {
  kind: "request";
  request: RequestRecord;
  depth: number;
}

export type TreeNode = FolderNode | RequestNode;

/** Where a moved item goes: just before or after another item, or last into a folder (null: the top level). */
export type MoveTarget = { place: "before" | "after"; item: TreeItemRef } | { place: "into"; folderId: string | null };

/** What a folder holds, all the way down. */
export interface FolderContents {
  folders: number;
  requests: number;
}
