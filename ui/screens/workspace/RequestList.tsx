// The scrolling list under the sidebar's top section: the project's tree of folders and requests
// (only what passes the filter, with every folder open, while the filter holds text), or a short
// note when there is nothing to show. A click on its empty part chooses the top level for new
// requests and folders; a dragged item released there goes last at the top level.
//
// Only the rows near the viewport are drawn (useTreeWindow), and besides them the rows that must
// stay in the page wherever the list is scrolled: the one holding the focus, a folder or request
// being renamed, the item whose menu is open or that is being dragged, and the selected request,
// which the list scrolls into view when it is selected, and when the filter is taken up or cleared.
import { useLayoutEffect, useMemo, useRef, useState, type FocusEvent } from "react";
import {
  buildTree,
  folderPaths,
  itemKey,
  rowIndexByKey,
  treeRows,
  type FolderRecord,
  type RequestRecord,
  type TreeItemRef,
} from "../../core";
import { filterTree } from "./requestFilter";
import { useRequestActions } from "./RequestActions";
import { RequestTree, type TreeActions } from "./RequestTree";
import { useTreeWindow } from "./useTreeWindow";

export interface RequestListProps {
  /** Nothing is known of the project's requests yet: the list stays blank. */
  loading: boolean;
  requests: readonly RequestRecord[];
  folders: readonly FolderRecord[];
  filterText: string;
  tree: Omit<TreeActions, "filtering" | "folderPaths">;
  onChooseTopLevel: () => void;
}

const noteLook = "mt-4 text-center text-xs text-gray-500";
/** Room under the last row, where a dragged item can be dropped to go last at the top level. */
const LIST_END_PX = 20;

const keyOf = (item: TreeItemRef | null) => (item === null ? null : itemKey(item));

/** The key of the tree row an element is in, or null outside the rows. */
function rowKeyOf(element: EventTarget | null): string | null {
  const row = element instanceof Element ? element.closest<HTMLElement>("[data-tree-row]") : null;
  return row ? itemKey({ kind: row.dataset.kind === "folder" ? "folder" : "request", id: row.dataset.id ?? "" }) : null;
}

export function RequestList({ loading, requests, folders, filterText, tree, onChooseTopLevel }: RequestListProps) {
  const whole = useMemo(() => buildTree(folders, requests), [folders, requests]);
  const shown = useMemo(() => filterTree(whole, filterText), [whole, filterText]);
  const filtering = filterText.trim() !== "";
  const rows = useMemo(() => treeRows(shown, (folder) => filtering || !folder.collapsed), [shown, filtering]);
  const indexOf = useMemo(() => rowIndexByKey(rows), [rows]);
  const paths = useMemo(() => folderPaths(folders), [folders]);
  const actions = useMemo<TreeActions>(() => ({ ...tree, filtering, folderPaths: paths }), [tree, filtering, paths]);

  const renamingId = useRequestActions()?.renamingId ?? null;
  const [focusedKey, setFocusedKey] = useState<string | null>(null);
  const activeKey = tree.activeRequestId === null ? null : itemKey({ kind: "request", id: tree.activeRequestId });
  const editingKey = tree.editingFolderId === null ? null : itemKey({ kind: "folder", id: tree.editingFolderId });
  const renamingKey = renamingId === null ? null : itemKey({ kind: "request", id: renamingId });
  const menuKey = keyOf(tree.menuFor);
  const draggedKey = keyOf(tree.drag.drag?.item ?? null);
  const pinned = useMemo(
    () =>
      [activeKey, focusedKey, editingKey, renamingKey, menuKey, draggedKey].flatMap((key) => {
        const index = key === null ? undefined : indexOf.get(key);
        return index === undefined ? [] : [index];
      }),
    [indexOf, activeKey, focusedKey, editingKey, renamingKey, menuKey, draggedKey],
  );

  const scroller = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLUListElement>(null);
  const { drawn, reveal } = useTreeWindow(scroller, list, rows, filtering, pinned);

  // The selected request is brought into view when it is selected and when the filter is taken
  // up or cleared; a selection whose row is not shown yet (its list still loading, its folder
  // closed) is brought into view once it is.
  const revealed = useRef<string | null>(null);
  useLayoutEffect(() => {
    const wanted = `${activeKey}|${filtering}`;
    if (activeKey === null || revealed.current === wanted) return;
    const index = indexOf.get(activeKey);
    if (index === undefined) return;
    revealed.current = wanted;
    reveal(index);
  }, [activeKey, filtering, indexOf, reveal]);

  const onFocus = (event: FocusEvent) => {
    const key = rowKeyOf(event.target);
    if (key !== null && key !== focusedKey) setFocusedKey(key);
  };

  return (
    <div
      ref={scroller}
      data-tree-root=""
      onClick={(event) => {
        if (!(event.target as Element).closest("[data-tree-row]")) onChooseTopLevel();
      }}
      onFocus={onFocus}
      className="relative min-h-0 flex-1 overflow-y-auto p-2 select-none"
    >
      {loading ? null : whole.length === 0 ? (
        <div className={noteLook}>
          <p>No requests yet.</p>
          <p>Create one to get started!</p>
        </div>
      ) : shown.length === 0 ? (
        <p className={noteLook}>No matching requests</p>
      ) : (
        <ul ref={list} style={{ paddingBottom: drawn.gapAfter + LIST_END_PX }} aria-label="Requests">
          <RequestTree rows={rows} items={drawn.items} actions={actions} />
        </ul>
      )}
    </div>
  );
}
