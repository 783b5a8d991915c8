// The rows of the sidebar's tree: folders with their items below them, indented by depth, and
// requests drawn by RequestRow. Each row carries data attributes that say which item it is, for
// the drag (useTreeDrag) to find where the pointer is; the row where a dragged item would land
// shows a line above or below it, or, for a folder it would go into, a frame.
import type { ReactNode } from "react";
import {
  folderPath,
  type FolderRecord,
  type MoveTarget,
  type RequestRecord,
  type TreeItemRef,
  type TreeNode,
} from "../../core";
import { ItemMenuIcon } from "../shared/icons";
import { FolderRow } from "./FolderRow";
import { RequestRow } from "./RequestRow";
import type { TreeDrag } from "./useTreeDrag";

export interface TreeActions {
  activeRequestId: string | null;
  selectedFolderId: string | null;
  editingFolderId: string | null;
  /** Every folder is shown open (while filtering), and each request shows its folder path. */
  filtering: boolean;
  folders: readonly FolderRecord[];
  drag: TreeDrag;
  onSelectRequest: (request: RequestRecord) => void;
  onToggleFolder: (folder: FolderRecord) => void;
  onStartRename: (folder: FolderRecord) => void;
  onRename: (folder: FolderRecord, name: string) => Promise<void>;
  onEndRename: () => void;
  onDeleteFolder: (folder: FolderRecord) => void;
  onOpenMenu: (item: TreeItemRef, anchor: HTMLElement) => void;
  menuFor: TreeItemRef | null;
}

const INDENT = 16;

function isItem(target: MoveTarget | null, kind: string, id: string) {
  return target !== null && target.place !== "into" && target.item.kind === kind && target.item.id === id;
}

function MenuButton({
  item,
  name,
  actions,
  place,
}: {
  item: TreeItemRef;
  name: string;
  actions: TreeActions;
  place: string;
}) {
  const open = actions.menuFor?.kind === item.kind && actions.menuFor.id === item.id;
  return (
    <button
      type="button"
      aria-label={`Actions for ${name}`}
      aria-haspopup="menu"
      aria-expanded={open}
      onPointerDown={(event) => event.stopPropagation()}
      onClick={(event) => actions.onOpenMenu(item, event.currentTarget)}
      className={`${place} flex size-6 shrink-0 items-center justify-center rounded text-gray-600 transition-opacity group-hover:opacity-100 hover:bg-gray-300 focus:opacity-100 dark:text-gray-400 dark:hover:bg-gray-700 ${open ? "opacity-100" : "opacity-0"}`}
    >
      <ItemMenuIcon size={14} aria-hidden="true" />
    </button>
  );
}

function Row({
  item,
  depth,
  openWithItems,
  label,
  actions,
  children,
}: {
  item: TreeItemRef;
  depth: number;
  openWithItems?: boolean;
  label: string;
  actions: TreeActions;
  children: ReactNode;
}) {
  const target = actions.drag.drag?.target ?? null;
  const line = isItem(target, item.kind, item.id) ? (target as { place: "before" | "after" }).place : null;
  const into = item.kind === "folder" && target?.place === "into" && target.folderId === item.id;
  const dragged = actions.drag.drag?.item;
  const isDragged = dragged?.kind === item.kind && dragged.id === item.id;
  return (
    <div
      data-tree-row=""
      data-kind={item.kind}
      data-id={item.id}
      data-open-with-items={openWithItems ? "true" : "false"}
      data-drop={line ?? (into ? "into" : undefined)}
      style={{ paddingLeft: `${depth * INDENT}px` }}
      onPointerDown={(event) => actions.drag.start(event, item, label)}
    >
      <div
        className={`group relative rounded-lg ${into ? "ring-2 ring-brand ring-inset dark:ring-blue-400" : ""} ${isDragged ? "opacity-50" : ""}`}
      >
        {line && (
          <div
            aria-hidden="true"
            className={`pointer-events-none absolute inset-x-0 h-0.5 rounded bg-brand dark:bg-blue-400 ${line === "before" ? "-top-[3px]" : "-bottom-[3px]"}`}
          />
        )}
        {children}
      </div>
    </div>
  );
}

export function RequestTree({ nodes, actions }: { nodes: readonly TreeNode[]; actions: TreeActions }) {
  return (
    <>
      {nodes.map((node) => {
        if (node.kind === "request") {
          const { request } = node;
          const item = { kind: "request" as const, id: request.id };
          const path = actions.filtering ? folderPath(actions.folders, request.collection_id).join(" / ") : "";
          return (
            <li key={`r:${request.id}`}>
              <Row item={item} depth={node.depth} label={request.name} actions={actions}>
                {/* The row brings its own menu (rename, duplicate, move, delete). */}
                <RequestRow
                  request={request}
                  isActive={request.id === actions.activeRequestId}
                  onSelect={actions.onSelectRequest}
                  {...(path ? { path } : {})}
                />
              </Row>
            </li>
          );
        }
        const { folder } = node;
        const item = { kind: "folder" as const, id: folder.id };
        const isOpen = actions.filtering || !folder.collapsed;
        return (
          <li key={`f:${folder.id}`}>
            <Row
              item={item}
              depth={node.depth}
              openWithItems={isOpen && node.children.length > 0}
              label={folder.name}
              actions={actions}
            >
              <FolderRow
                folder={folder}
                isOpen={isOpen}
                isSelected={folder.id === actions.selectedFolderId}
                isEditing={folder.id === actions.editingFolderId}
                onToggle={actions.onToggleFolder}
                onStartRename={actions.onStartRename}
                onDelete={actions.onDeleteFolder}
                onRename={actions.onRename}
                onEndRename={actions.onEndRename}
                menu={<MenuButton item={item} name={folder.name} actions={actions} place="mr-1" />}
              />
            </Row>
            {isOpen && node.children.length > 0 && (
              <ul className="mt-1 space-y-1" aria-label={folder.name}>
                <RequestTree nodes={node.children} actions={actions} />
              </ul>
            )}
          </li>
        );
      })}
    </>
  );
}
