// The content of a project tab: the project's request list beside the main column, which shows
// the editor of the selected request or the settings of the opened folder. The workspace holds
// only which item is open; the record itself is looked up in the store on every change, so the
// editor always edits the store's current record, and an item deleted meanwhile closes. An entry
// of the history opens as a draft held apart from the request list (useHistoryDraft).
import { useCallback, useEffect, useRef, useState } from "react";
import {
  environmentController,
  folderStore,
  requestStore,
  type FolderRecord,
  type FolderState,
  type Project,
  type RequestRecord,
  type RequestState,
  type HistorySummary,
} from "../../core";
import { RequestEditor } from "../editor/RequestEditor";
import { FolderSettingsView } from "../folders/FolderSettingsView";
import { SaveAsRequestDialog } from "../history/SaveAsRequestDialog";
import { useDraftBytesRelease } from "../history/useDraftBytesRelease";
import { useHistoryDraft } from "../history/useHistoryDraft";
import { useStore } from "../shared/useStore";
import { RequestSidebar } from "./RequestSidebar";

type Opened = { kind: "request" | "folder" | "history"; id: string } | null;

export function ProjectWorkspace({ project }: { project: Project }) {
  const [opened, setOpened] = useState<Opened>(null);
  const projectId = project.uid;
  const openedId = opened?.id ?? null;
  const selected = useStore(
    requestStore,
    useCallback(
      (state: RequestState) =>
        opened?.kind !== "request"
          ? undefined
          : state.requestsByProject[projectId]?.find((request) => request.id === openedId),
      [projectId, opened?.kind, openedId],
    ),
  );
  const folder = useStore(
    folderStore,
    useCallback(
      (state: FolderState) =>
        opened?.kind !== "folder"
          ? undefined
          : state.foldersByProject[projectId]?.find((candidate) => candidate.id === openedId),
      [projectId, opened?.kind, openedId],
    ),
  );

  // The project's variables, for every request of it; a failure leaves the requests without them,
  // so a send names what it could not resolve.
  useEffect(() => {
    environmentController
      .loadProject(projectId)
      .catch((error: unknown) => console.error("Failed to load the project's variables:", error));
  }, [projectId]);

  const selectRequest = useCallback((request: RequestRecord) => setOpened({ kind: "request", id: request.id }), []);
  // The key of the history draft on screen, for a send from a draft that ends after the draft.
  const shownDraftKey = useRef<string | null>(null);
  const history = useHistoryDraft(projectId, selectRequest, shownDraftKey);
  const openHistory = history.open;
  const openEntry = useCallback(
    (entry: HistorySummary) => {
      void openHistory(entry).then((opened) => {
        if (opened) setOpened({ kind: "history", id: entry.id });
      });
    },
    [openHistory],
  );
  const historyDraft = opened?.kind === "history" && history.draft?.entryId === openedId ? history.draft : null;
  // The draft ends when it is no longer shown; the bytes a send from it kept go with it.
  useDraftBytesRelease(shownDraftKey, historyDraft?.record.id ?? null, historyDraft?.opening ?? 0);
  const openFolder = useCallback((record: FolderRecord) => setOpened({ kind: "folder", id: record.id }), []);
  // A deleted request's editor goes with it, unsaved edits and all.
  const forgetRequest = useCallback(
    (request: RequestRecord) =>
      setOpened((current) => (current?.kind === "request" && current.id === request.id ? null : current)),
    [],
  );

  const main = () => {
    // A fresh editor per item: opening another one drops the previous unsaved edits.
    // A record still waiting for its parts (a project's first load) is not edited yet.
    if (selected?.partsPending) return null;
    if (historyDraft) {
      return (
        <RequestEditor
          key={historyDraft.record.id}
          request={historyDraft.record}
          transient={history.transient}
          recorded={historyDraft.recorded}
        />
      );
    }
    if (selected) return <RequestEditor key={selected.id} request={selected} />;
    if (folder) return <FolderSettingsView key={folder.id} folder={folder} />;
    return (
      <div className="flex h-full items-center justify-center text-gray-500 dark:text-gray-400">
        Select a request to start
      </div>
    );
  };

  return (
    <div className="flex h-full min-h-0 w-full">
      <RequestSidebar
        projectId={projectId}
        activeRequestId={opened?.kind === "request" ? opened.id : null}
        onSelectRequest={selectRequest}
        onOpenFolder={openFolder}
        onRequestDeleted={forgetRequest}
        activeHistoryEntryId={opened?.kind === "history" ? opened.id : null}
        onOpenHistoryEntry={openEntry}
      />
      <div className="flex min-w-0 flex-1 flex-col overflow-hidden bg-white dark:bg-gray-900">{main()}</div>
      {historyDraft && history.saving && (
        <SaveAsRequestDialog
          projectId={projectId}
          folderId={historyDraft.record.collection_id}
          content={history.saving}
          initialName={historyDraft.record.name}
          onSaved={history.saved}
          onClose={history.cancelSave}
        />
      )}
    </div>
  );
}
