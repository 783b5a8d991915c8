// The project's history in the sidebar: one search field (URL, method, status), a Clear button,
// and the entries grouped by the day they were sent, newest first. The list comes from columns
// only; its rows are put in the page a screenful first, then a batch a frame (useGrowingCount),
// and each is a plain button the browser may skip drawing while it is off screen
// (content-visibility), so a thousand entries open at once.
import { useCallback, useEffect, useMemo, useState } from "react";
import {
  historyController,
  historyGroups,
  historyStore,
  type HistoryGroup,
  type HistoryState,
  type HistorySummary,
} from "../../core";
import { DeleteIcon } from "../shared/icons";
import { SearchField } from "../shared/SearchField";
import { useStore } from "../shared/useStore";
import { ClearHistoryDialog } from "./ClearHistoryDialog";
import { HistoryEntryRow } from "./HistoryEntryRow";
import { useGrowingCount } from "./useGrowingCount";

interface HistoryViewProps {
  projectId: string;
  activeEntryId: string | null;
  onOpenEntry: (entry: HistorySummary) => void;
}

export function HistoryView({ projectId, activeEntryId, onOpenEntry }: HistoryViewProps) {
  const [search, setSearch] = useState("");
  const [problem, setProblem] = useState<string | null>(null);
  const [clearing, setClearing] = useState(false);
  const entries = useStore(
    historyStore,
    useCallback((state: HistoryState) => state.entriesByProject[projectId], [projectId]),
  );

  useEffect(() => {
    let current = true;
    setProblem(null);
    historyController.loadProject(projectId).catch((error: unknown) => {
      console.error("Failed to load the history:", error);
      if (current)
        setProblem(`The history could not be read: ${error instanceof Error ? error.message : String(error)}`);
    });
    return () => {
      current = false;
    };
  }, [projectId]);

  const groups = useMemo(() => historyGroups(entries ?? [], search, new Date()), [entries, search]);
  const total = useMemo(() => groups.reduce((sum, group) => sum + group.entries.length, 0), [groups]);
  const shownRows = useGrowingCount(groups, total);
  const shownGroups = useMemo(() => firstRows(groups, shownRows), [groups, shownRows]);

  let list;
  if (problem) list = <p className="p-3 text-xs text-red-700 dark:text-red-400">{problem}</p>;
  else if (!entries) list = null;
  else if (entries.length === 0)
    list = <p className="p-3 text-xs text-gray-600 dark:text-gray-400">Sends of this project appear here.</p>;
  else if (groups.length === 0)
    list = <p className="p-3 text-xs text-gray-600 dark:text-gray-400">No entry matches the search.</p>;
  else
    list = shownGroups.map((group) => (
      <section key={group.label} aria-label={group.label} className="mb-2">
        <h3 className="px-2 py-1 text-xs font-semibold text-gray-600 dark:text-gray-400">{group.label}</h3>
        {group.entries.map((entry) => (
          <HistoryEntryRow key={entry.id} entry={entry} active={entry.id === activeEntryId} onOpen={onOpenEntry} />
        ))}
      </section>
    ));

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="flex gap-2 border-b border-gray-200 p-3 dark:border-gray-800">
        <div className="flex-1">
          <SearchField label="Search history" placeholder="URL, method or status" value={search} onChange={setSearch} />
        </div>
        <button
          type="button"
          title="Clear History"
          aria-label="Clear History"
          disabled={!entries || entries.length === 0}
          onClick={() => setClearing(true)}
          className="rounded-lg p-1.5 text-gray-600 transition-colors hover:bg-gray-200 disabled:opacity-50 dark:text-gray-400 dark:hover:bg-gray-800"
        >
          <DeleteIcon size={16} aria-hidden="true" />
        </button>
      </div>
      <div data-testid="history-list" className="min-h-0 flex-1 overflow-y-auto p-2">
        {list}
      </div>
      {clearing && <ClearHistoryDialog projectId={projectId} onClose={() => setClearing(false)} />}
    </div>
  );
}

/** The groups cut to their first `count` entries in all (a group with none left is left out). */
function firstRows(groups: readonly HistoryGroup[], count: number): HistoryGroup[] {
  const out: HistoryGroup[] = [];
  let left = count;
  for (const group of groups) {
    if (left <= 0) break;
    out.push(group.entries.length <= left ? group : { ...group, entries: group.entries.slice(0, left) });
    left -= group.entries.length;
  }
  return out;
}
