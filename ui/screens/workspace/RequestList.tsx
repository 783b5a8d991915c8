// The scrolling list under the sidebar's top section: the project's tree of folders and requests
// (only what passes the filter, with every folder open, while the filter holds text), or a short
// note when there is nothing to show. A click on its empty part chooses the top level for new
// requests and folders; a dragged item released there goes last at the top level.
import { useMemo } from "react";
import { buildTree, type FolderRecord, type RequestRecord } from "../../core";
import { filterTree } from "./requestFilter";
import { RequestTree, type TreeActions } from "./RequestTree";

export interface RequestListProps {
  requests: readonly RequestRecord[];
  folders: readonly FolderRecord[];
  filterText: string;
  tree: Omit<TreeActions, "filtering" | "folders">;
  onChooseTopLevel: () => void;
}

const noteLook = "mt-4 text-center text-xs text-gray-500";

export function RequestList({ requests, folders, filterText, tree, onChooseTopLevel }: RequestListProps) {
  const whole = useMemo(() => buildTree(folders, requests), [folders, requests]);
  const shown = useMemo(() => filterTree(whole, filterText), [whole, filterText]);
  const filtering = filterText.trim() !== "";
  return (
    <div
      data-tree-root=""
      onClick={(event) => {
        if (!(event.target as Element).closest("[data-tree-row]")) onChooseTopLevel();
      }}
      className="min-h-0 flex-1 overflow-y-auto p-2 select-none"
    >
      {whole.length === 0 ? (
        <div className={noteLook}>
          <p>No requests yet.</p>
          <p>Create one to get started!</p>
        </div>
      ) : shown.length === 0 ? (
        <p className={noteLook}>No matching requests</p>
      ) : (
        <ul className="space-y-1 pb-6" aria-label="Requests">
          <RequestTree nodes={shown} actions={{ ...tree, filtering, folders }} />
        </ul>
      )}
    </div>
  );
}
