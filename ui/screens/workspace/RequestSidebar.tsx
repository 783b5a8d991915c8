// The project's requests at the workspace's left: the environment they resolve against (above
// everything it applies to), buttons to add a request or a folder, the filter, and the list. It loads the project's list from the database when it is created and
// whenever it is given another project (each request with its headers, params, auth and form
// rows). Meanwhile it shows what the store holds, in the order the load will give it, so no row
// moves under the pointer when the load ends. Its rows have their menu (rename, duplicate,
// delete) through the RequestActionsProvider around the list.
import { useCallback, useEffect, useMemo, useState } from "react";
import {
  inLoadOrder,
  notify,
  requestController,
  requestStore,
  type RequestRecord,
  type RequestState,
} from "../../core";
import { EnvironmentPicker } from "../environments/EnvironmentPicker";
import { NewFolderIcon, NewRequestIcon } from "../shared/icons";
import { useShortcutCommand } from "../shared/shortcuts/shortcutCommands";
import { useStore } from "../shared/useStore";
import { FilterField } from "./FilterField";
import { NewRequestDialog } from "./NewRequestDialog";
import { RequestActionsProvider } from "./RequestActions";
import { RequestList } from "./RequestList";

export interface RequestSidebarProps {
  projectId: string;
  activeRequestId: string | null;
  onSelectRequest: (request: RequestRecord) => void;
  /** Told after a request is deleted from the list's menu or with the Delete key. */
  onRequestDeleted?: (request: RequestRecord) => void;
}

const NO_REQUESTS: readonly RequestRecord[] = Object.freeze([]);

export function RequestSidebar({ projectId, activeRequestId, onSelectRequest, onRequestDeleted }: RequestSidebarProps) {
  const [filterText, setFilterText] = useState("");
  const [isDialogOpen, setIsDialogOpen] = useState(false);
  const requests = useStore(
    requestStore,
    useCallback((state: RequestState) => state.requestsByProject[projectId] ?? NO_REQUESTS, [projectId]),
  );

  const [loadedFor, setLoadedFor] = useState<string | null>(null);
  useEffect(() => {
    if (!projectId) return;
    let current = true;
    void requestController.getFullRequests(projectId).finally(() => {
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

  const closeDialog = useCallback(() => setIsDialogOpen(false), []);
  useShortcutCommand("newRequest", () => setIsDialogOpen(true));

  // A failure propagates to the dialog, which stays open with the typed values and says so.
  const createRequest = useCallback(
    async (name: string, method: string) => {
      const record = await requestController.createRequest(projectId, name, method);
      onSelectRequest(record);
    },
    [projectId, onSelectRequest],
  );

  return (
    <aside className="flex h-full w-64 shrink-0 flex-col border-r border-gray-200 bg-gray-50 dark:border-gray-800 dark:bg-gray-900">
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
            onClick={() => notify.info("Folder not implemented yet")}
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
        onSelectRequest={onSelectRequest}
        onRequestDeleted={onRequestDeleted}
      >
        <RequestList
          requests={shown}
          filterText={filterText}
          activeRequestId={activeRequestId}
          onSelectRequest={onSelectRequest}
        />
      </RequestActionsProvider>
      <NewRequestDialog isOpen={isDialogOpen} onClose={closeDialog} onCreate={createRequest} />
    </aside>
  );
}
