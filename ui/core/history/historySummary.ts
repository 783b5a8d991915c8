// A history entry as its list shows it: its columns, read and checked one by one. A row with
// columns of the wrong kind, or whose details or kept body the list query found missing, is
// still a row of the list, marked unreadable with the reason, so it never breaks the list.

import type { HistoryOutcome } from "./historyEntry";

export interface HistorySummary {
  id: string;
  requestId: string | null;
  sentAt: string;
  method: string;
  url: string;
  outcome: HistoryOutcome;
  status: number | null;
  timeMs: number | null;
  size: number | null;
  /** Why the entry cannot be opened, or null when it can. */
  unreadable: string | null;
}

const OUTCOMES: readonly string[] = ["response", "failed", "cancelled"];

const numberOrNull = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : null);

/** Why the row's columns cannot be used, or null. */
function columnProblem(row: Record<string, unknown>): string | null {
  if (typeof row.sent_at !== "string" || Number.isNaN(Date.parse(row.sent_at)))
    return "Its time of sending is not a time";
  if (typeof row.method !== "string") return "Its method is not text";
  if (typeof row.url !== "string") return "Its URL is not text";
  if (typeof row.outcome !== "string" || !OUTCOMES.includes(row.outcome))
    return "Its outcome is not response, failed or cancelled";
  if (row.outcome === "response" && typeof row.status !== "number") return "Its status is not a number";
  if (row.request_id !== null && typeof row.request_id !== "string") return "Its request is not named by text";
  if (row.details_readable !== undefined && row.details_readable !== 1) return "Its details are not readable JSON";
  if (row.body_present !== undefined && row.body_present !== 1) return "Its kept response body is missing";
  return null;
}

export function summaryFromRow(row: Record<string, unknown>): HistorySummary {
  const unreadable = columnProblem(row);
  const text = (value: unknown) => (typeof value === "string" ? value : "");
  return {
    id: String(row.id),
    requestId: typeof row.request_id === "string" ? row.request_id : null,
    sentAt: text(row.sent_at),
    method: text(row.method),
    url: text(row.url),
    outcome: OUTCOMES.includes(row.outcome as string) ? (row.outcome as HistoryOutcome) : "failed",
    status: numberOrNull(row.status),
    timeMs: numberOrNull(row.time_ms),
    size: numberOrNull(row.size),
    unreadable,
  };
}
