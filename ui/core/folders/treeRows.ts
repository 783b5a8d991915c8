// The tree as the rows it shows, top to bottom: a folder's items follow it while it is open. The
// sidebar draws only the rows near its viewport, so each row knows what it needs to be drawn
// alone: its depth, the folder row it sits under, where its own items end, and its place among
// the items of its folder (which a screen reader announces, as it cannot count rows not drawn).

import type { FolderRecord, TreeItemRef, TreeNode } from "./types";

export interface TreeRow {
  node: TreeNode;
  /** The row's identity across rebuilds: "f:" or "r:" and the item's id. */
  key: string;
  /** Index of the folder row it sits under; -1 at the top level. */
  parent: number;
  /** Index just past its own items' rows (the next row for a request or a closed folder). */
  end: number;
  /** For a folder: shown open with items under it. */
  open: boolean;
  /** Place among the items of its folder, from 1, and how many items that folder shows. */
  position: number;
  siblings: number;
}

/** A folder's or request's key among the rows: "f:" or "r:" and its id. */
export const itemKey = (item: TreeItemRef): string => `${item.kind === "folder" ? "f" : "r"}:${item.id}`;

export const rowKey = (node: TreeNode): string =>
  itemKey(node.kind === "folder" ? { kind: "folder", id: node.folder.id } : { kind: "request", id: node.request.id });

/** The rows of the tree; a folder's items are shown when `isOpen` says so and it has some. */
export function treeRows(nodes: readonly TreeNode[], isOpen: (folder: FolderRecord) => boolean): TreeRow[] {
  const rows: TreeRow[] = [];
  const add = (list: readonly TreeNode[], parent: number) => {
    list.forEach((node, i) => {
      const index = rows.length;
      const open = node.kind === "folder" && node.children.length > 0 && isOpen(node.folder);
      const row: TreeRow = {
        node,
        key: rowKey(node),
        parent,
        end: index + 1,
        open,
        position: i + 1,
        siblings: list.length,
      };
      rows.push(row);
      if (node.kind === "folder" && open) {
        add(node.children, index);
        row.end = rows.length;
      }
    });
  };
  add(nodes, -1);
  return rows;
}

/** Where each row stands, by its key. */
export function rowIndexByKey(rows: readonly TreeRow[]): Map<string, number> {
  return new Map(rows.map((row, index) => [row.key, index]));
}
