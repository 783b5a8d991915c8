// The project's requests at the workspace's left: the environment they resolve against (above
// everything it applies to), buttons to add a request or a folder, the filter, and the tree of
// folders and requests. It loads the project's folders and requests (each with its headers,
// params, auth and form rows) when it is created and whenever it is given another project.
// Meanwhile it shows what the stores hold, in the order the load will give it, so no row moves
// under the pointer when the load ends. Request rows have their menu (rename, duplicate, move,
// delete) through the RequestActionsProvider around the tree; folders have their own.
//
// New requests and folders go into the chosen folder: the folder last clicked, or, once a
// request was clicked after it, that request's folder; a click on the list's empty part chooses
// the top level. The chosen folder is marked.
//
// A switch at the top shows the project's history instead (HistoryView); its entries open as
// drafts through onOpenHistoryEntry.
import { useCallback, useEffect, useMemo, useState } from "react";
import {
  folderController,
  folderStore,
  inLoadOrder,
  notify,
  requestController,
  requestStore,
  type FolderRecord,
  type FolderState,
  type MoveTarget,
  type RequestRecord,
  type RequestState,
  type TreeItemRef,
  type HistorySummary,
} from "../../core";
import { HistoryView } from "../history/HistoryView";
import { SidebarTabs, type SidebarTab } from "../history/SidebarTabs";
import { EnvironmentPicker } from "../environments/EnvironmentPicker";
import { MoveToIcon, NewFolderIcon, NewRequestIcon } from "../shared/icons";
import { useShortcutCommand } from "../shared/shortcuts/shortcutCommands";
import { useStore } from "../shared/useStore";
import { DeleteFolderDialog } from "./DeleteFolderDialog";
import { FilterField } from "./FilterField";
import { MoveToDialog } from "./MoveToDialog";
import { NewRequestDialog } from "./NewRequestDialog";
import { RequestActionsProvider } from "./RequestActions";
import { RequestList } from "./RequestList";
import { TreeItemMenu } from "./TreeItemMenu";
import { useTreeDrag } from "./useTreeDrag";

export interface RequestSidebarProps {
  projectId: string;
  activeRequestId: string | null;
  onSelectRequest: (request: RequestRecord) => void;
  /** Told when a folder is clicked (which also opens or closes it), to show its settings. */
  onOpenFolder?: (folder: FolderRecord) => void;
  /** Told after a request is deleted from the list's menu or with the Delete key. */
  onRequestDeleted?: (request: RequestRecord) => void;
  /** The history entry open as a draft, marked in the History list. */
  activeHistoryEntryId?: string | null;
  /** Told when an entry of the History list is clicked. */
  onOpenHistoryEntry?: (entry: HistorySummary) => void;
}

const NO_REQUESTS: readonly RequestRecord[] = Object.freeze([]);
const NO_FOLDERS: readonly FolderRecord[] = Object.freeze([]);

/** What was clicked last, which decides where new requests and folders go. */
type Chosen = { kind: "folder"; id: string } | { kind: "request" } | { kind: "top" };

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function RequestSidebar({
  projectId,
  activeRequestId,
  onSelectRequest,
  onOpenFolder,
  onRequestDeleted,
  activeHistoryEntryId = null,
  onOpenHistoryEntry,
}: RequestSidebarProps) {
  const [tab, setTab] = useState<SidebarTab>("requests");
  const [filterText, setFilterText] = useState("");
  const [isDialogOpen, setIsDialogOpen] = useState(false);
  const [chosen, setChosen] = useState<Chosen>({ kind: "request" });
  const [editingFolderId, setEditingFolderId] = useState<string | null>(null);
  const [menu, setMenu] = useState<{ item: TreeItemRef; anchor: HTMLElement } | null>(null);
  const [deleting, setDeleting] = useState<FolderRecord | null>(null);
  const [moving, setMoving] = useState<TreeItemRef | null>(null);
  const requests = useStore(
    requestStore,
    useCallback((state: RequestState) => state.requestsByProject[projectId] ?? NO_REQUESTS, [projectId]),
  );
  const folders = useStore(
    folderStore,
    useCallback((state: FolderState) => state.foldersByProject[projectId] ?? NO_FOLDERS, [projectId]),
  );

  const [loadedFor, setLoadedFor] = useState<string | null>(null);
  // The project whose requests this load brings into the store for the first time.
  const [firstFor, setFirstFor] = useState<string | null>(null);
  useEffect(() => {
    if (!projectId) return;
    let current = true;
    setChosen({ kind: "request" });
    setFirstFor(requestStore.getSnapshot().requestsByProject[projectId] === undefined ? projectId : null);
    const folderLoad = folderController
      .loadFolders(projectId)
      .catch((error: unknown) => console.error("Failed to get folders:", error));
    void Promise.all([requestController.getFullRequests(projectId), folderLoad]).finally(() => {
      if (current) setLoadedFor(projectId);
    });
    return () => {
      current = false;
    };
  }, [projectId]);
  const shown = useMemo(
    () => (loadedFor === projectId ? requests : inLoadOrder(requests)),
    [loadedFor, projectId, requests],
  );
  // Until the project's requests and folders have first come, the list stays blank rather than
  // say the project is empty, or draw one without the other and then again with both.
  const firstLoad =
    loadedFor !== projectId && (requests === NO_REQUESTS || (firstFor === projectId && folders === NO_FOLDERS));

  const exists = (id: string | null | undefined) => id != null && folders.some((folder) => folder.id === id);
  const activeFolderId = requests.find((request) => request.id === activeRequestId)?.collection_id;
  const targetFolderId =
    chosen.kind === "folder"
      ? exists(chosen.id)
        ? chosen.id
        : null
      : chosen.kind === "request" && exists(activeFolderId)
        ? (activeFolderId ?? null)
        : null;

  const closeDialog = useCallback(() => setIsDialogOpen(false), []);
  useShortcutCommand("newRequest", () => setIsDialogOpen(true));

  // A failure propagates to the dialog, which stays open with the typed values and says so.
  const createRequest = useCallback(
    async (name: string, method: string) => {
      const record = await requestController.createRequest(projectId, name, method, targetFolderId);
      if (targetFolderId !== null) {
        await folderController.setCollapsed(projectId, targetFolderId, false).catch(() => undefined);
      }
      setChosen({ kind: "request" });
      onSelectRequest(record);
    },
    [projectId, onSelectRequest, targetFolderId],
  );

  const createFolder = async () => {
    try {
      const folder = await folderController.createFolder(projectId, targetFolderId);
      setFilterText("");
      setEditingFolderId(folder.id);
    } catch (error) {
      console.error("Failed to create folder:", error);
      notify.error("The folder could not be created", errorText(error));
    }
  };

  const selectRequest = useCallback(
    (request: RequestRecord) => {
      setChosen({ kind: "request" });
      onSelectRequest(request);
    },
    [onSelectRequest],
  );

  const filtering = filterText.trim() !== "";
  const toggleFolder = (folder: FolderRecord) => {
    setChosen({ kind: "folder", id: folder.id });
    onOpenFolder?.(folder);
    // While filtering every folder is shown open; a click there only chooses it.
    if (filtering) return;
    folderController
      .setCollapsed(projectId, folder.id, !folder.collapsed)
      .catch((error: unknown) => console.error("Failed to open or close folder:", error));
  };

  const renameFolder = async (folder: FolderRecord, name: string) => {
    try {
      await folderController.renameFolder(projectId, folder.id, name);
    } catch (error) {
      notify.error(errorText(error));
      throw error;
    }
  };

  // Focus goes back to the folder's row when its name field closes.
  const endRename = useCallback(() => {
    setEditingFolderId((editing) => {
      if (editing !== null) {
        requestAnimationFrame(() =>
          document.querySelector<HTMLElement>(`[data-folder-id="${CSS.escape(editing)}"]`)?.focus(),
        );
      }
      return null;
    });
  }, []);

  const moveItem = useCallback(
    (item: TreeItemRef, target: MoveTarget) => {
      folderController.moveItem(projectId, item, target).catch((error: unknown) => {
        console.error("Failed to move:", error);
        notify.error("The move did not go through", errorText(error));
      });
    },
    [projectId],
  );
  const openFolder = useCallback(
    (folderId: string) => {
      folderController
        .setCollapsed(projectId, folderId, false)
        .catch((error: unknown) => console.error("Failed to open folder:", error));
    },
    [projectId],
  );
  const drag = useTreeDrag(!filtering && editingFolderId === null, folders, requests, moveItem, openFolder);

  const nameOf = (item: TreeItemRef) =>
    item.kind === "folder"
      ? (folders.find((folder) => folder.id === item.id)?.name ?? "")
      : (requests.find((request) => request.id === item.id)?.name ?? "");
  const folderOf = (item: TreeItemRef) =>
    item.kind === "folder"
      ? (folders.find((folder) => folder.id === item.id)?.parent_id ?? null)
      : (requests.find((request) => request.id === item.id)?.collection_id ?? null);
  // The request menu's own entries get "Move to…", the keyboard way to move.
  const moveEntry = useCallback(
    (request: RequestRecord) => [
      { label: "Move to…", icon: MoveToIcon, onSelect: () => setMoving({ kind: "request", id: request.id }) },
    ],
    [],
  );
  const menuFolder = menu?.item.kind === "folder" ? folders.find((folder) => folder.id === menu.item.id) : undefined;

  return (
    <aside className="flex h-full w-64 shrink-0 flex-col border-r border-gray-200 bg-gray-50 dark:border-gray-800 dark:bg-gray-900">
      {onOpenHistoryEntry && <SidebarTabs tab={tab} onChange={setTab} />}
      {tab === "history" && onOpenHistoryEntry ? (
        <HistoryView projectId={projectId} activeEntryId={activeHistoryEntryId} onOpenEntry={onOpenHistoryEntry} />
      ) : (
        <>
          <div className="border-b border-gray-200 p-3 dark:border-gray-800">
            <div className="mb-2">
              <EnvironmentPicker projectId={projectId} />
            </div>
            <div className="mb-2 flex gap-2">
              <button
                type="button"
                onClick={() => setIsDialogOpen(true)}
                className="flex flex-1 items-center justify-center gap-2 rounded-lg bg-brand py-1.5 text-xs font-medium text-white transition-colors hover:bg-brand/90"
              >
                <NewRequestIcon size={14} aria-hidden="true" />
                New Request
              </button>
              <button
                type="button"
                title="New Folder"
                aria-label="New Folder"
                onClick={() => void createFolder()}
                className="rounded-lg p-1.5 text-gray-600 transition-colors hover:bg-gray-200 dark:text-gray-400 dark:hover:bg-gray-800"
              >
                <NewFolderIcon size={16} aria-hidden="true" />
              </button>
            </div>
            <FilterField value={filterText} onChange={setFilterText} />
          </div>
          <RequestActionsProvider
            projectId={projectId}
            requests={shown}
            activeRequestId={activeRequestId}
            onSelectRequest={selectRequest}
            onRequestDeleted={onRequestDeleted}
            moreMenuItems={moveEntry}
          >
            <RequestList
              loading={firstLoad}
              requests={firstLoad ? NO_REQUESTS : shown}
              folders={firstLoad ? NO_FOLDERS : folders}
              filterText={filterText}
              onChooseTopLevel={() => setChosen({ kind: "top" })}
              tree={{
                activeRequestId,
                selectedFolderId: chosen.kind === "folder" ? targetFolderId : null,
                editingFolderId,
                drag,
                menuFor: menu?.item ?? null,
                onSelectRequest: selectRequest,
                onToggleFolder: toggleFolder,
                onStartRename: (folder) => setEditingFolderId(folder.id),
                onRename: renameFolder,
                onEndRename: endRename,
                onDeleteFolder: setDeleting,
                onOpenMenu: (item, anchor) => setMenu({ item, anchor }),
              }}
            />
          </RequestActionsProvider>
        </>
      )}
      {menu && (
        <TreeItemMenu
          anchor={menu.anchor}
          kind={menu.item.kind}
          onClose={() => {
            menu.anchor.focus();
            setMenu(null);
          }}
          onRename={() => menuFolder && setEditingFolderId(menuFolder.id)}
          onMove={() => setMoving(menu.item)}
          onDelete={() => menuFolder && setDeleting(menuFolder)}
        />
      )}
      {deleting && <DeleteFolderDialog folder={deleting} onClose={() => setDeleting(null)} />}
      {moving && (
        <MoveToDialog
          projectId={projectId}
          item={moving}
          name={nameOf(moving)}
          currentFolderId={folderOf(moving)}
          folders={folders}
          onClose={() => setMoving(null)}
        />
      )}
      <NewRequestDialog isOpen={isDialogOpen} onClose={closeDialog} onCreate={createRequest} />
      {drag.drag && <DragLabel state={drag.drag} />}
    </aside>
  );
}

/** The dragged item's name beside the pointer; it lets the pointer through to the rows below. */
function DragLabel({ state }: { state: NonNullable<ReturnType<typeof useTreeDrag>["drag"]> }) {
  return (
    <div
      aria-hidden="true"
      style={{ left: state.x + 14, top: state.y + 10 }}
      className={`pointer-events-none fixed z-[70] max-w-48 truncate rounded-md border px-2 py-1 text-xs shadow-lg ${
        state.target
          ? "border-brand bg-white text-gray-800 dark:border-blue-400 dark:bg-gray-800 dark:text-gray-200"
          : "border-gray-400 bg-gray-100 text-gray-700 dark:bg-gray-700 dark:text-gray-300"
      }`}
    >
      {state.label}
    </div>
  );
}
