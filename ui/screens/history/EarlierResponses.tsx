// The response bar's "History" control of a saved request: its own earlier sends, newest first;
// choosing one shows that recorded response in the panel, and "Latest" goes back to the last one.
import { useCallback, useState } from "react";
import {
  historyController,
  historyStore,
  notify,
  outcomeText,
  type HistoryState,
  type HistorySummary,
} from "../../core";
import type { RecordedResponseView } from "../response/ResponsePanel";
import { statusColorClass } from "../response/statusColor";
import { HistoryIcon } from "../shared/icons";
import { useEscapeKey } from "../shared/useEscapeKey";
import { useStore } from "../shared/useStore";
import { openedView } from "./openedView";
import { sentLabel } from "./sentLabel";

interface EarlierResponsesProps {
  projectId: string;
  requestId: string;
  /** Whether an earlier response is shown now. */
  showing: boolean;
  onShow: (view: RecordedResponseView) => void;
  onLatest: () => void;
}

export function EarlierResponses({ projectId, requestId, showing, onShow, onLatest }: EarlierResponsesProps) {
  const [open, setOpen] = useState(false);
  const entries = useStore(
    historyStore,
    useCallback((state: HistoryState) => state.entriesByRequest[requestId], [requestId]),
  );
  useEscapeKey(() => setOpen(false), open);

  const toggle = () => {
    if (!open) {
      historyController
        .loadRequest(projectId, requestId)
        .catch((error: unknown) => console.error("Failed to load the request's history:", error));
    }
    setOpen(!open);
  };

  const choose = async (entry: HistorySummary) => {
    setOpen(false);
    try {
      onShow(openedView(await historyController.openEntry(projectId, entry.id)));
    } catch (error) {
      notify.error("The earlier response cannot be shown", error instanceof Error ? error.message : String(error));
    }
  };

  return (
    <div className="relative flex items-center gap-2">
      {showing && (
        <button
          type="button"
          onClick={onLatest}
          className="rounded-md px-2 py-0.5 text-xs font-medium text-brand hover:bg-gray-100 dark:text-blue-400 dark:hover:bg-gray-800"
        >
          Latest
        </button>
      )}
      <button
        type="button"
        aria-expanded={open}
        aria-label="History: earlier responses"
        title="Earlier responses"
        onClick={toggle}
        className="flex items-center gap-1 rounded-md px-2 py-0.5 text-xs font-medium text-gray-600 hover:bg-gray-100 dark:text-gray-400 dark:hover:bg-gray-800"
      >
        <HistoryIcon size={14} aria-hidden="true" />
        History
      </button>
      {open && (
        <div
          role="group"
          aria-label="Earlier responses of this request"
          className="absolute top-full right-0 z-40 mt-1 max-h-72 w-72 overflow-y-auto rounded-lg border border-gray-200 bg-white p-1 shadow-lg dark:border-gray-700 dark:bg-gray-800"
        >
          {!entries ? null : entries.length === 0 ? (
            <p className="p-2 text-xs text-gray-600 dark:text-gray-400">No earlier sends of this request.</p>
          ) : (
            entries.map((entry) => (
              <button
                key={entry.id}
                type="button"
                onClick={() => void choose(entry)}
                className="flex w-full items-center justify-between gap-2 rounded-md px-2 py-1 text-left text-xs hover:bg-gray-100 dark:hover:bg-gray-700"
              >
                <span className="text-gray-700 dark:text-gray-300">
                  {entry.unreadable ? "Unreadable entry" : sentLabel(entry.sentAt)}
                </span>
                <span
                  className={`font-mono font-bold ${entry.outcome === "response" ? statusColorClass(entry.status ?? 0) : "text-red-700 dark:text-red-400"}`}
                >
                  {entry.unreadable ? "" : outcomeText(entry)}
                </span>
              </button>
            ))
          )}
        </div>
      )}
    </div>
  );
}
