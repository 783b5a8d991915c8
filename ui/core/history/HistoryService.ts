// Runs the history's SQL (historyStatements) through the shared DatabaseService. A recording is
// one batch: the entry and its body, all or nothing, and the project's oldest entries past its
// limit. Pruning by the bytes of kept bodies is a step of its own, taken only past that limit.

import { DatabaseBackedService, singleInstance } from "../db/DatabaseBackedService";
import type { BuiltEntry } from "./historyEntry";
import type { HistoryLimits } from "./historyLimits";
import {
  CLEAR_PROJECT,
  deleteEntriesStatement,
  ENTRY_QUERY,
  insertStatements,
  KEPT_BODY_BYTES,
  ORPHAN_SWEEP,
  PAST_BODY_LIMIT,
  PROJECT_LIST_QUERY,
  prunePastProjectLimit,
  REQUEST_LIST_QUERY,
} from "./historyStatements";

/** An entry pruning removes, and the bytes of body that go with it. */
export interface PrunedEntry {
  id: string;
  body_bytes: number;
}
import { summaryFromRow, type HistorySummary } from "./historySummary";

export class HistoryService extends DatabaseBackedService {
  static readonly getInstance = singleInstance(() => new HistoryService());

  /**
   * Writes the entry and its body, and removes a batch of the project's oldest entries past its
   * limit, all in one call; answers how many entries were removed.
   */
  async write(entry: BuiltEntry, limits: HistoryLimits): Promise<number> {
    const prune = prunePastProjectLimit(entry.row.project_id, limits.maxEntriesPerProject, limits.batchSize);
    const results = await (await this.db()).batch([...insertStatements(entry), prune]);
    return results[results.length - 1]?.rowsAffected ?? 0;
  }

  /** Removes a batch of the project's oldest entries past its limit; answers how many. */
  async prunePastProjectLimit(projectId: string, limits: HistoryLimits): Promise<number> {
    const prune = prunePastProjectLimit(projectId, limits.maxEntriesPerProject, limits.batchSize);
    const [result] = await (await this.db()).batch([prune]);
    return result?.rowsAffected ?? 0;
  }

  /** The oldest entries whose bodies are past the limit of all kept bodies, at most a batch of them. */
  async pastBodyLimit(limits: HistoryLimits): Promise<PrunedEntry[]> {
    return (await this.db()).select<PrunedEntry>(PAST_BODY_LIMIT, [limits.maxBodyBytes, limits.batchSize]);
  }

  async keptBodyBytes(): Promise<number> {
    const [row] = await (await this.db()).select<{ kept: number }>(KEPT_BODY_BYTES);
    return row?.kept ?? 0;
  }

  async deleteEntries(ids: readonly string[]): Promise<void> {
    const { query, values } = deleteEntriesStatement(ids);
    await (await this.db()).execute(query, values);
  }

  async sweepOrphanBodies(): Promise<void> {
    await (await this.db()).execute(ORPHAN_SWEEP);
  }

  async list(projectId: string): Promise<HistorySummary[]> {
    const rows = await (await this.db()).select<Record<string, unknown>>(PROJECT_LIST_QUERY, [projectId]);
    return rows.map(summaryFromRow);
  }

  async listForRequest(projectId: string, requestId: string): Promise<HistorySummary[]> {
    const rows = await (await this.db()).select<Record<string, unknown>>(REQUEST_LIST_QUERY, [projectId, requestId]);
    return rows.map(summaryFromRow);
  }

  /** The entry's row with its details and kept body, or null when the project has no such entry. */
  async entry(projectId: string, id: string): Promise<Record<string, unknown> | null> {
    const [row] = await (await this.db()).select<Record<string, unknown>>(ENTRY_QUERY, [id, projectId]);
    return row ?? null;
  }

  async clear(projectId: string): Promise<void> {
    await (await this.db()).execute(CLEAR_PROJECT, [projectId]);
  }
}
