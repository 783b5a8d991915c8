// The band above a draft opened from the history: where it comes from, and "Save as request".
import { HistoryIcon, SaveIcon } from "../shared/icons";

export function HistoryDraftBanner({ origin, onSaveAs }: { origin: string; onSaveAs: () => void }) {
  return (
    <div
      role="note"
      aria-label="Draft from history"
      className="flex items-center justify-between gap-3 border-b border-amber-200 bg-amber-50 px-4 py-1.5 text-xs text-amber-900 dark:border-amber-900 dark:bg-amber-950/40 dark:text-amber-200"
    >
      <span className="flex items-center gap-2">
        <HistoryIcon size={14} aria-hidden="true" />
        {origin}
      </span>
      <button
        type="button"
        onClick={onSaveAs}
        className="flex items-center gap-1 rounded-md px-2 py-0.5 font-medium hover:bg-amber-100 dark:hover:bg-amber-900/50"
      >
        <SaveIcon size={14} aria-hidden="true" />
        Save as request
      </button>
    </div>
  );
}
