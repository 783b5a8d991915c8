// The content of a project tab: the project's request list beside the editor of the selected
// request. The workspace holds only which request is selected; the record itself is looked up
// in the store on every change, so the editor always edits the store's current record, and
// opens only once that record has its parts (see partsPending).
import { useCallback, useEffect, useState } from "react";
import { environmentController, requestStore, type Project, type RequestRecord, type RequestState } from "../../core";
import { RequestEditor } from "../editor/RequestEditor";
import { useStore } from "../shared/useStore";
import { RequestSidebar } from "./RequestSidebar";

export function ProjectWorkspace({ project }: { project: Project }) {
  const [selectedRequestId, setSelectedRequestId] = useState<string | null>(null);
  const projectId = project.uid;
  const selected = useStore(
    requestStore,
    useCallback(
      (state: RequestState) =>
        selectedRequestId === null
          ? undefined
          : state.requestsByProject[projectId]?.find((request) => request.id === selectedRequestId),
      [projectId, selectedRequestId],
    ),
  );

  // The project's variables, for every request of it; a failure leaves the requests without them,
  // so a send names what it could not resolve.
  useEffect(() => {
    environmentController
      .loadProject(projectId)
      .catch((error: unknown) => console.error("Failed to load the project's variables:", error));
  }, [projectId]);

  const selectRequest = useCallback((request: RequestRecord) => setSelectedRequestId(request.id), []);
  // A deleted request's editor goes with it, unsaved edits and all.
  const forgetRequest = useCallback(
    (request: RequestRecord) => setSelectedRequestId((current) => (current === request.id ? null : current)),
    [],
  );

  return (
    <div className="flex h-full min-h-0 w-full">
      <RequestSidebar
        projectId={projectId}
        activeRequestId={selectedRequestId}
        onSelectRequest={selectRequest}
        onRequestDeleted={forgetRequest}
      />
      <div className="flex min-w-0 flex-1 flex-col overflow-hidden bg-white dark:bg-gray-900">
        {selected?.partsPending ? null : selected ? (
          // A fresh editor per request: selecting another one drops the previous unsaved edits.
          <RequestEditor key={selected.id} request={selected} />
        ) : (
          <div className="flex h-full items-center justify-center text-gray-500 dark:text-gray-400">
            Select a request to start
          </div>
        )}
      </div>
    </div>
  );
}
