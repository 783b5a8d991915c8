// How much history is kept: entries per project and bytes of kept bodies in all, the oldest
// going first, a few at a time (one batch after each recording), so pruning never holds up a
// send or the database for long.

export interface HistoryLimits {
  maxEntriesPerProject: number;
  /** SUM(body_bytes) over every project. */
  maxBodyBytes: number;
  /** Rows one pruning statement removes at most. */
  batchSize: number;
}

export const DEFAULT_HISTORY_LIMITS: HistoryLimits = Object.freeze({
  maxEntriesPerProject: 1000,
  maxBodyBytes: 1024 * 1024 * 1024,
  batchSize: 50,
});
