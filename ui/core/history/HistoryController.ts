// What the screens call for the history. Recording never stands in a send's way: it starts after
// the response has been handed to the views (on a later turn of the event loop), and a failed
// write is logged, never thrown. Each recording is followed by one small batch of pruning. The
// first load of a history in this run of the program also sweeps out bodies left without their
// entry (by another program, or a file edited by hand).

import { ServiceUser } from "../db/DatabaseBackedService";
import { newId, nowIso } from "../ids";
import { buildEntry, type SendOutcome, type SendRecording } from "./historyEntry";
import { DEFAULT_HISTORY_LIMITS, type HistoryLimits } from "./historyLimits";
import { HistoryService } from "./HistoryService";
import { historyStore, type HistoryStore } from "./HistoryStore";
import { summaryFromRow, type HistorySummary } from "./historySummary";
import { openedEntry, UnreadableEntry, type OpenedEntry } from "./openedEntry";

export const ENTRY_GONE_TEXT = "The history entry is no longer there";

const nextTurn = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

export class HistoryController extends ServiceUser<HistoryService> {
  private readonly store: HistoryStore;
  private readonly limits: HistoryLimits;
  private readonly pending = new Set<Promise<void>>();
  private sweep: Promise<void> | null = null;
  /**
   * The bytes of all kept bodies, at least: read once, raised by each write, and read again when
   * it passes the limit (entries removed by the project's limit are not taken off, so it can only
   * be too high). A recording thus sums the table only when the limit may have been passed. Null:
   * read it again.
   */
  private keptBytes: number | null = null;

  constructor(store: HistoryStore, limits: HistoryLimits = DEFAULT_HISTORY_LIMITS) {
    super(HistoryService.getInstance);
    this.store = store;
    this.limits = limits;
  }

  /** Records the send (started at `sentAt`) in the background; see idle() to wait for it. */
  record(recording: SendRecording, outcome: SendOutcome, sentAt = nowIso()): void {
    const work: Promise<void> = nextTurn()
      .then(async () => {
        await this.write(recording, outcome, sentAt);
      })
      .catch((error: unknown) => console.error("Failed to record the send in the history:", error))
      .finally(() => this.pending.delete(work));
    this.pending.add(work);
  }

  /** Waits for the recordings under way (and their pruning) to end. */
  async idle(): Promise<void> {
    while (this.pending.size > 0) await Promise.all([...this.pending]);
  }

  /**
   * Writes one entry now, with a batch of pruning by the project's limit in the same call, then
   * prunes by the bytes of kept bodies if they may be past theirs; answers the entry as its list
   * shows it.
   */
  async write(recording: SendRecording, outcome: SendOutcome, sentAt = nowIso()): Promise<HistorySummary> {
    const entry = buildEntry(recording, outcome, newId(), sentAt);
    const service = await this.getService();
    const removed = await service.write(entry, this.limits);
    if (this.keptBytes !== null) this.keptBytes += entry.row.body_bytes;
    const summary = summaryFromRow({ ...entry.row });
    this.store.addEntry(recording.projectId, summary);
    if (removed + (await this.pruneBodies()) > 0) await this.reloadLoaded(recording.projectId, recording.requestId);
    return summary;
  }

  /**
   * One batch of pruning: the project's oldest entries past its limit, and the oldest entries with
   * a body while all kept bodies are past theirs (each at most limits.batchSize). The lists shown
   * are read again when it removed entries.
   */
  async prune(projectId: string, requestId: string | null = null): Promise<void> {
    const service = await this.getService();
    const removed = await service.prunePastProjectLimit(projectId, this.limits);
    if (removed + (await this.pruneBodies()) > 0) await this.reloadLoaded(projectId, requestId);
  }

  /** A batch of the oldest entries with a body while all kept bodies are past their limit; answers how many went. */
  private async pruneBodies(): Promise<number> {
    const service = await this.getService();
    this.keptBytes ??= await service.keptBodyBytes();
    if (this.keptBytes <= this.limits.maxBodyBytes) return 0;
    this.keptBytes = await service.keptBodyBytes(); // the running figure may be too high
    if (this.keptBytes <= this.limits.maxBodyBytes) return 0;
    const doomed = await service.pastBodyLimit(this.limits);
    if (doomed.length > 0) await service.deleteEntries(doomed.map((entry) => entry.id));
    // Read again next time, so that it never drifts for long.
    this.keptBytes = null;
    return doomed.length;
  }

  private async reloadLoaded(projectId: string, requestId: string | null): Promise<void> {
    const { entriesByProject, entriesByRequest } = this.store.getSnapshot();
    if (entriesByProject[projectId]) await this.loadProject(projectId);
    if (requestId !== null && entriesByRequest[requestId]) await this.loadRequest(projectId, requestId);
  }

  /** Bodies without an entry go, once per run of the program. */
  private sweepOnce(service: HistoryService): Promise<void> {
    this.sweep ??= service
      .sweepOrphanBodies()
      .catch((error: unknown) => console.error("Failed to sweep the history's loose bodies:", error));
    return this.sweep;
  }

  /** Reads the project's history into the store; throws the host's text when it cannot. */
  async loadProject(projectId: string): Promise<readonly HistorySummary[]> {
    const service = await this.getService();
    await this.sweepOnce(service);
    const entries = await service.list(projectId);
    this.store.setProjectEntries(projectId, entries);
    return entries;
  }

  /** Reads the saved request's own history into the store. */
  async loadRequest(projectId: string, requestId: string): Promise<readonly HistorySummary[]> {
    const entries = await (await this.getService()).listForRequest(projectId, requestId);
    this.store.setRequestEntries(requestId, entries);
    return entries;
  }

  /** The entry read whole; throws UnreadableEntry (what is wrong) or ENTRY_GONE_TEXT. */
  async openEntry(projectId: string, id: string): Promise<OpenedEntry> {
    const row = await (await this.getService()).entry(projectId, id);
    if (!row) throw new UnreadableEntry(ENTRY_GONE_TEXT);
    return openedEntry(row);
  }

  /** Deletes every entry of the project (their bodies go with them). */
  async clearProject(projectId: string): Promise<void> {
    await (await this.getService()).clear(projectId);
    this.keptBytes = null;
    this.store.clearProject(projectId);
  }
}

export const historyController = new HistoryController(historyStore);
