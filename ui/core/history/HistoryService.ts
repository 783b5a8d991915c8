// Runs the history's SQL (historyStatements) through the shared DatabaseService. A recording is
// one batch (the entry and its body, all or nothing); pruning is another, run after it.

import { DatabaseBackedService, singleInstance } from "../db/DatabaseBackedService";
import type { BuiltEntry } from "./historyEntry";
import type { HistoryLimits } from "./historyLimits";
import {
  CLEAR_PROJECT,
  ENTRY_QUERY,
  insertStatements,
  ORPHAN_SWEEP,
  PROJECT_LIST_QUERY,
  pruneStatements,
  REQUEST_LIST_QUERY,
} from "./historyStatements";
import { summaryFromRow, type HistorySummary } from "./historySummary";

export class HistoryService extends DatabaseBackedService {
  static readonly getInstance = singleInstance(() => new HistoryService());

  async write(entry: BuiltEntry): Promise<void> {
    await (await this.db()).batch(insertStatements(entry));
  }

  /** One batch of pruning; says whether it removed anything. */
  async prune(projectId: string, limits: HistoryLimits): Promise<boolean> {
    const results = await (await this.db()).batch(pruneStatements(projectId, limits));
    return results.some((result) => result.rowsAffected > 0);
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
