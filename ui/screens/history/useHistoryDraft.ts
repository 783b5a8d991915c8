// A history entry opened as a draft: a transient request record held here, not in the request
// list, with the request as it was typed and the response it got. Sends from it show their
// response here (and are recorded without a request); Save asks for a name and creates a real
// request, which is then opened instead. The draft resolves in the folder of the request it was
// sent from while that request still exists, else in its recorded folder if that still exists,
// else at the top level.
import { useCallback, useMemo, useRef, useState, type RefObject } from "react";
import {
  contentFromRecorded,
  folderStore,
  historyController,
  notify,
  requestStore,
  type HistorySummary,
  type OpenedEntry,
  type RequestContent,
  type RequestRecord,
} from "../../core";
import type { TransientRequest } from "../editor/transientRequest";
import type { RecordedResponseView } from "../response/ResponsePanel";
import { openedView } from "./openedView";
import { releaseIfLeft } from "./useDraftBytesRelease";
import { sentLabel } from "./sentLabel";

export const OPEN_FAILED_TEXT = "The history entry cannot be opened";
export const DRAFT_NAME = "Request from history";

export interface HistoryDraft {
  entryId: string;
  record: RequestRecord;
  /** The recorded response, until a send from the draft replaces it. */
  recorded: RecordedResponseView | null;
  origin: string;
  /** Which opening of the entry this is: opening it again starts a new draft of the same entry. */
  opening: number;
}

function draftRecord(projectId: string, opened: OpenedEntry): RequestRecord {
  const { details, summary } = opened;
  const requests = requestStore.getSnapshot().requestsByProject[projectId] ?? [];
  const folders = folderStore.getSnapshot().foldersByProject[projectId] ?? [];
  const origin = summary.requestId === null ? undefined : requests.find((request) => request.id === summary.requestId);
  const recordedFolder = folders.some((folder) => folder.id === details.folderId) ? details.folderId : null;
  return {
    id: `history:${summary.id}`,
    project_id: projectId,
    collection_id: origin ? origin.collection_id : recordedFolder,
    name: origin?.name ?? details.requestName ?? DRAFT_NAME,
    ...contentFromRecorded(details.draft),
    ...(opened.response ? { response: opened.response } : {}),
  };
}

/** `shownKey` holds the key of the draft on screen (see useDraftBytesRelease), null when none is. */
export function useHistoryDraft(
  projectId: string,
  onSaved: (record: RequestRecord) => void,
  shownKey: RefObject<string | null>,
) {
  const [draft, setDraft] = useState<HistoryDraft | null>(null);
  const [saving, setSaving] = useState<Required<RequestContent> | null>(null);
  const openings = useRef(0);

  /** Opens the entry as the draft; says whether it could. */
  const open = useCallback(
    async (entry: HistorySummary): Promise<boolean> => {
      try {
        const opened = await historyController.openEntry(projectId, entry.id);
        setDraft({
          entryId: entry.id,
          record: draftRecord(projectId, opened),
          recorded: openedView(opened),
          origin: `From history · ${sentLabel(opened.summary.sentAt)}`,
          opening: ++openings.current,
        });
        return true;
      } catch (error) {
        console.error("Failed to open a history entry:", error);
        notify.error(OPEN_FAILED_TEXT, error instanceof Error ? error.message : String(error));
        return false;
      }
    },
    [projectId],
  );

  const origin = draft?.origin ?? "";
  const transient = useMemo<TransientRequest>(
    () => ({
      origin,
      onSent: (record) => {
        releaseIfLeft(shownKey, record.id);
        setDraft((current) => current && { ...current, record, recorded: null });
      },
      onSaveAs: (content) => setSaving(content),
    }),
    [origin, shownKey],
  );

  const saved = (record: RequestRecord) => {
    setSaving(null);
    setDraft(null);
    onSaved(record);
  };

  return {
    draft,
    open,
    close: () => setDraft(null),
    transient,
    saving,
    saved,
    cancelSave: () => setSaving(null),
  };
}
