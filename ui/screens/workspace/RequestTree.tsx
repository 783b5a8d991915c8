// The rows of the sidebar's tree: folders with their items below them, indented by depth, and
// requests drawn by RequestRow. Only the drawn part of the tree is here (see useTreeWindow): each
// item is pushed down by the space of the rows left out before it, and each list ends with the
// space of those after. An item says where it stands among its folder's items, since a screen
// reader cannot count the ones left out. Each row carries data attributes that say which item it
// is, for the drag (useTreeDrag) to find where the pointer is, and its index among the tree's
// rows, for its height to be measured; the row where a dragged item would land shows a line
// above or below it, or, for a folder it would go into, a frame.
import { memo, type ReactNode } from "react";
import type { FolderRecord, MoveTarget, RequestRecord, TreeItemRef, TreeRow } from "../../core";
import { ItemMenuIcon } from "../shared/icons";
import { FolderRow } from "./FolderRow";
import { RequestRow } from "./RequestRow";
import type { DrawnItem } from "./treeWindow";
import type { TreeDrag } from "./useTreeDrag";

export interface TreeActions {
  activeRequestId: string | null;
  selectedFolderId: string | null;
  editingFolderId: string | null;
  /** Every folder is shown open (while filtering), and each request shows its folder path. */
  filtering: boolean;
  /** Each folder's path of names, "Auth / Tokens", by its id. */
  folderPaths: ReadonlyMap<string, string>;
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
  index,
  depth,
  openWithItems,
  label,
  actions,
  children,
}: {
  item: TreeItemRef;
  index: number;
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
  // The gap to the next row is the row's own bottom padding, so rows stack at the heights measured.
  return (
    <div
      data-tree-row=""
      data-kind={item.kind}
      data-id={item.id}
      data-index={index}
      data-open-with-items={openWithItems ? "true" : "false"}
      data-drop={line ?? (into ? "into" : undefined)}
      style={{ paddingLeft: `${depth * INDENT}px` }}
      className="pb-1"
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

/** One row's content; unchanged rows are not drawn again when the list scrolls. */
const TreeRowView = memo(function TreeRowView({
  row,
  index,
  actions,
}: {
  row: TreeRow;
  index: number;
  actions: TreeActions;
}) {
  const { node } = row;
  if (node.kind === "request") {
    const { request } = node;
    const item = { kind: "request" as const, id: request.id };
    const path = actions.filtering && request.collection_id ? actions.folderPaths.get(request.collection_id) : "";
    return (
      <Row item={item} index={index} depth={node.depth} label={request.name} actions={actions}>
        {/* The row brings its own menu (rename, duplicate, move, delete). */}
        <RequestRow
          request={request}
          isActive={request.id === actions.activeRequestId}
          onSelect={actions.onSelectRequest}
          {...(path ? { path } : {})}
        />
      </Row>
    );
  }
  const { folder } = node;
  const item = { kind: "folder" as const, id: folder.id };
  const isOpen = actions.filtering || !folder.collapsed;
  return (
    <Row item={item} index={index} depth={node.depth} openWithItems={row.open} label={folder.name} actions={actions}>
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
  );
});

const gapStyle = (top: number, bottom: number) =>
  top > 0 || bottom > 0 ? { paddingTop: top || undefined, paddingBottom: bottom || undefined } : undefined;

export function RequestTree({
  rows,
  items,
  actions,
}: {
  rows: readonly TreeRow[];
  items: readonly DrawnItem[];
  actions: TreeActions;
}) {
  return (
    <>
      {items.map((drawn) => {
        const row = rows[drawn.index];
        return (
          <li
            key={row.key}
            aria-posinset={row.position}
            aria-setsize={row.siblings}
            style={gapStyle(drawn.gapBefore, 0)}
          >
            <TreeRowView row={row} index={drawn.index} actions={actions} />
            {row.node.kind === "folder" && drawn.items && (
              <ul aria-label={row.node.folder.name} style={gapStyle(0, drawn.gapAfter)}>
                <RequestTree rows={rows} items={drawn.items} actions={actions} />
              </ul>
            )}
          </li>
        );
      })}
    </>
  );
}
