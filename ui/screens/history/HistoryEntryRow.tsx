// One row of a history list: method (in its colour), the URL's path, how it ended (status in its colour, or
// Failed / Cancelled) and the time of day. An entry that cannot be read says so instead, and
// still opens, to say what is wrong with it.
import { memo } from "react";
import { outcomeText, timeOfDay, type HistorySummary } from "../../core";
import { statusColorClass } from "../response/statusColor";
import { methodColor } from "../shared/methods";
import { shownPath } from "./shownPath";

interface HistoryEntryRowProps {
  entry: HistorySummary;
  active: boolean;
  onOpen: (entry: HistorySummary) => void;
}

const FAILED_COLOR = "text-red-700 dark:text-red-400";
const CANCELLED_COLOR = "text-gray-600 dark:text-gray-400";

function outcomeColor(entry: HistorySummary): string {
  if (entry.outcome === "failed") return FAILED_COLOR;
  if (entry.outcome === "cancelled") return CANCELLED_COLOR;
  return statusColorClass(entry.status ?? 0);
}

export const HistoryEntryRow = memo(function HistoryEntryRow({ entry, active, onOpen }: HistoryEntryRowProps) {
  const base = `flex w-full items-center gap-2 rounded-md px-2 py-1 text-left text-xs [content-visibility:auto] [contain-intrinsic-size:auto_24px] ${
    active ? "bg-brand/10 dark:bg-brand/30" : "hover:bg-gray-200 dark:hover:bg-gray-800"
  }`;
  return (
    <button
      type="button"
      data-history-entry={entry.id}
      title={entry.unreadable ?? entry.url}
      onClick={() => onOpen(entry)}
      className={base}
    >
      {entry.unreadable ? (
        <span className="flex-1 text-gray-600 italic dark:text-gray-400">Unreadable entry</span>
      ) : (
        <>
          <span className={`w-12 shrink-0 font-mono font-bold ${methodColor(entry.method) ?? ""}`}>{entry.method}</span>
          <span className="min-w-0 flex-1 truncate text-gray-800 dark:text-gray-200">{shownPath(entry.url)}</span>
          <span className={`shrink-0 font-mono font-bold ${outcomeColor(entry)}`}>{outcomeText(entry)}</span>
        </>
      )}
      <span className="shrink-0 font-mono text-gray-600 dark:text-gray-400">{timeOfDay(entry.sentAt)}</span>
    </button>
  );
});
