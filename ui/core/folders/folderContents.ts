// What deleting a folder takes with it, and the question that says so before it happens.

import type { RequestRecord } from "../requests/types";
import { folderAndDescendants } from "./tree";
import type { FolderContents, FolderRecord } from "./types";

/** The folders inside the folder at any depth (not itself) and the requests inside all of them. */
export function folderContents(
  folders: readonly FolderRecord[],
  requests: readonly Pick<RequestRecord, "collection_id">[],
  folderId: string,
): FolderContents {
  const inside = folderAndDescendants(folders, folderId);
  return {
    folders: inside.size - 1,
    requests: requests.filter((request) => request.collection_id != null && inside.has(request.collection_id)).length,
  };
}

const counted = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** `Delete "Auth" with 2 folders and 14 requests?`, naming only what there is. */
export function deleteFolderQuestion(name: string, contents: FolderContents): string {
  const parts = [
    ...(contents.folders > 0 ? [counted(contents.folders, "folder", "folders")] : []),
    ...(contents.requests > 0 ? [counted(contents.requests, "request", "requests")] : []),
  ];
  return parts.length === 0 ? `Delete "${name}"?` : `Delete "${name}" with ${parts.join(" and ")}?`;
}
