// The project's tree, worked out from the flat lists the database gives: each folder's items
// (sub-folders and requests together, in one order), nested to any depth. Rows that name a
// folder which is not there (deleted by another window meanwhile) show at the top level rather
// than vanish; a loop of parents, which only a damaged file could hold, is cut where it is
// found, so every row is shown exactly once.

import type { RequestRecord } from "../requests/types";
import { inKeyOrder } from "./orderKeys";
import type { FolderRecord, TreeItemRef, TreeNode } from "./types";

export type TreeEntry = { kind: "folder"; record: FolderRecord } | { kind: "request"; record: RequestRecord };

type Parent = string | null;

export interface TreeIndex {
  /** The items of each folder (null: the top level), in order. */
  children: ReadonlyMap<Parent, readonly TreeEntry[]>;
  /** The folder each folder and request sits in, as shown (a missing or looping parent becomes null). */
  parentOf: (item: TreeItemRef) => Parent | undefined;
}

// The index of lists that cannot change (the stores hand out frozen lists) is kept while the
// lists live: a drag asks whether the item may go where the pointer is at every move, and the
// sidebar builds its tree from the same lists.
const indexed = new WeakMap<readonly FolderRecord[], WeakMap<readonly RequestRecord[], TreeIndex>>();

/**
 * The items of every folder in order. Both lists are taken in the order they were loaded:
 * items without a key stand first in that order, folders before requests, then keyed items by key.
 */
export function indexTree(folders: readonly FolderRecord[], requests: readonly RequestRecord[]): TreeIndex {
  if (!Object.isFrozen(folders) || !Object.isFrozen(requests)) return makeIndex(folders, requests);
  let byRequests = indexed.get(folders);
  if (!byRequests) indexed.set(folders, (byRequests = new WeakMap()));
  let index = byRequests.get(requests);
  if (!index) byRequests.set(requests, (index = makeIndex(folders, requests)));
  return index;
}

function makeIndex(folders: readonly FolderRecord[], requests: readonly RequestRecord[]): TreeIndex {
  const known = new Map(folders.map((folder) => [folder.id, folder]));
  // A folder's shown parent: its parent, unless that is missing or the folder sits on a loop of
  // parents (then the top level, which breaks the loop there).
  const onLoop = (folder: FolderRecord): boolean => {
    const seen = new Set<string>();
    for (let id = folder.parent_id; id !== null && known.has(id) && !seen.has(id); id = known.get(id)!.parent_id) {
      if (id === folder.id) return true;
      seen.add(id);
    }
    return false;
  };
  const shownParent = new Map<string, Parent>();
  for (const folder of folders) {
    const parent = folder.parent_id;
    shownParent.set(folder.id, parent !== null && known.has(parent) && !onLoop(folder) ? parent : null);
  }
  const requestParent = (request: RequestRecord): Parent =>
    request.collection_id != null && known.has(request.collection_id) ? request.collection_id : null;

  const grouped = new Map<Parent, TreeEntry[]>();
  const add = (parent: Parent, entry: TreeEntry) => {
    const list = grouped.get(parent);
    if (list) list.push(entry);
    else grouped.set(parent, [entry]);
  };
  for (const folder of folders) add(shownParent.get(folder.id)!, { kind: "folder", record: folder });
  for (const request of requests) add(requestParent(request), { kind: "request", record: request });

  const children = new Map<Parent, readonly TreeEntry[]>();
  for (const [parent, entries] of grouped) {
    const ordered = inKeyOrder(entries.map((entry) => ({ entry, sort_key: entry.record.sort_key ?? null })));
    children.set(
      parent,
      ordered.map(({ entry }) => entry),
    );
  }
  const requestsById = new Map(requests.map((request) => [request.id, request]));
  return {
    children,
    parentOf: (item) => {
      if (item.kind === "folder") return shownParent.get(item.id);
      const request = requestsById.get(item.id);
      return request === undefined ? undefined : requestParent(request);
    },
  };
}

/** The tree under the top level: folders with their items, each node with its depth (0 at the top). */
export function buildTree(folders: readonly FolderRecord[], requests: readonly RequestRecord[]): TreeNode[] {
  const { children } = indexTree(folders, requests);
  const build = (parent: Parent, depth: number): TreeNode[] =>
    (children.get(parent) ?? []).map((entry): TreeNode =>
      entry.kind === "request"
        ? { kind: "request", request: entry.record, depth }
        : { kind: "folder", folder: entry.record, depth, children: build(entry.record.id, depth + 1) },
    );
  return build(null, 0);
}

/** The folder and every folder inside it, at any depth. */
export function folderAndDescendants(folders: readonly FolderRecord[], folderId: string): Set<string> {
  const found = new Set<string>([folderId]);
  // Repeats until no folder is added: a parent may come later in the list than its child.
  for (let grew = true; grew;) {
    grew = false;
    for (const folder of folders) {
      if (folder.parent_id !== null && found.has(folder.parent_id) && !found.has(folder.id)) {
        found.add(folder.id);
        grew = true;
      }
    }
  }
  return found;
}

/** The names of the folders from the top level down to this one, this one last. */
export function folderPath(folders: readonly FolderRecord[], folderId: string | null): string[] {
  return namesDownTo(new Map(folders.map((folder) => [folder.id, folder])), folderId);
}

/** Each folder's names from the top level down to it, joined as "Auth / Tokens", by its id. */
export function folderPaths(folders: readonly FolderRecord[]): Map<string, string> {
  const known = new Map(folders.map((folder) => [folder.id, folder]));
  return new Map(folders.map((folder) => [folder.id, namesDownTo(known, folder.id).join(" / ")]));
}

function namesDownTo(known: ReadonlyMap<string, FolderRecord>, folderId: string | null): string[] {
  const names: string[] = [];
  const seen = new Set<string>();
  for (let id = folderId; id !== null && known.has(id) && !seen.has(id); id = known.get(id)!.parent_id) {
    seen.add(id);
    names.unshift(known.get(id)!.name);
  }
  return names;
}
