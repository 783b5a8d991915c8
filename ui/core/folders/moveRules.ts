// Where a moved request or folder lands: its new folder and the key that puts it in its place
// among that folder's items. A folder may not go into itself or into a folder inside it (nor
// next to an item inside it, which is the same thing); that is refused with a text to show.

import type { RequestRecord } from "../requests/types";
import { placeAt } from "./orderKeys";
import { folderAndDescendants, indexTree, type TreeEntry } from "./tree";
import type { FolderRecord, MoveTarget, TreeItemRef } from "./types";

export const INTO_ITSELF_TEXT = "A folder cannot go inside itself";
export const GONE_TEXT = "That item no longer exists";

export interface MovePlan {
  /** The moved item's new folder; null for the top level. */
  parentId: string | null;
  sortKey: string;
  /** Items of the destination that are given new keys too (only ones from before keys existed). */
  rekeyed: Array<{ item: TreeItemRef; sortKey: string }>;
}

const sameItem = (a: TreeItemRef, entry: TreeEntry) => a.kind === entry.kind && a.id === entry.record.id;

/** Why the item may not go there, or null when it may. */
export function moveRefusal(
  folders: readonly FolderRecord[],
  requests: readonly RequestRecord[],
  item: TreeItemRef,
  target: MoveTarget,
): string | null {
  const index = indexTree(folders, requests);
  if (index.parentOf(item) === undefined) return GONE_TEXT;
  const destination = target.place === "into" ? target.folderId : index.parentOf(target.item);
  if (destination === undefined) return GONE_TEXT;
  if (destination !== null && !folders.some((folder) => folder.id === destination)) return GONE_TEXT;
  if (item.kind === "folder" && destination !== null && folderAndDescendants(folders, item.id).has(destination))
    return INTO_ITSELF_TEXT;
  return null;
}

/**
 * The plan for the move, or the refusal's text thrown as an Error. Moving an item before or
 * after itself, or into the folder it is in, is allowed: the latter puts it last.
 */
export function planMove(
  folders: readonly FolderRecord[],
  requests: readonly RequestRecord[],
  item: TreeItemRef,
  target: MoveTarget,
): MovePlan {
  const refusal = moveRefusal(folders, requests, item, target);
  if (refusal !== null) throw new Error(refusal);
  const index = indexTree(folders, requests);
  const parentId = (target.place === "into" ? target.folderId : index.parentOf(target.item)) ?? null;
  const all = index.children.get(parentId) ?? [];
  const siblings = all.filter((entry) => !sameItem(item, entry));
  let at = siblings.length;
  if (target.place !== "into") {
    if (target.item.kind === item.kind && target.item.id === item.id) {
      // Before or after itself: where it stands now.
      at = all.findIndex((entry) => sameItem(item, entry));
    } else {
      const found = siblings.findIndex((entry) => sameItem(target.item, entry));
      at = target.place === "before" ? found : found + 1;
    }
  }
  const { key, rekeyed } = placeAt(
    siblings.map((entry) => ({ entry, sort_key: entry.record.sort_key ?? null })),
    at,
  );
  return {
    parentId,
    sortKey: key,
    rekeyed: rekeyed.map(({ item: { entry }, key: sortKey }) => ({
      item: { kind: entry.kind, id: entry.record.id },
      sortKey,
    })),
  };
}
