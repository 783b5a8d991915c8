// The History list's rows: entries matching the search, grouped by the local day they were sent
// ("Today", "Yesterday", then the date), newest first. One search field matches the URL, the
// method and the status (or "failed", "cancelled"); every word typed must match.

import type { HistorySummary } from "./historySummary";

export interface HistoryGroup {
  label: string;
  entries: HistorySummary[];
}

const DATE = new Intl.DateTimeFormat("en-GB", { day: "numeric", month: "long", year: "numeric" });
const TIME = new Intl.DateTimeFormat("en-GB", { hour: "2-digit", minute: "2-digit", second: "2-digit", hour12: false });

const dayKey = (date: Date) => `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;

export function dayLabel(sentAt: string, now: Date): string {
  const date = new Date(sentAt);
  if (Number.isNaN(date.getTime())) return "Unknown day";
  if (dayKey(date) === dayKey(now)) return "Today";
  const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  if (dayKey(date) === dayKey(yesterday)) return "Yesterday";
  return DATE.format(date);
}

/** "14:05:09", in local time. */
export function timeOfDay(sentAt: string): string {
  const date = new Date(sentAt);
  return Number.isNaN(date.getTime()) ? "" : TIME.format(date);
}

/** What a row says about how the send ended: its status, or Failed / Cancelled. */
export function outcomeText(entry: HistorySummary): string {
  if (entry.outcome === "failed") return "Failed";
  if (entry.outcome === "cancelled") return "Cancelled";
  return entry.status === null ? "" : String(entry.status);
}

export function matchesSearch(entry: HistorySummary, search: string): boolean {
  const words = search.trim().toLowerCase().split(/\s+/).filter(Boolean);
  if (words.length === 0) return true;
  const haystack = `${entry.method} ${entry.url} ${outcomeText(entry)}`.toLowerCase();
  return words.every((word) => haystack.includes(word));
}

/** `entries` come newest first; the groups keep that order. */
export function historyGroups(entries: readonly HistorySummary[], search: string, now: Date): HistoryGroup[] {
  const groups: HistoryGroup[] = [];
  for (const entry of entries) {
    if (!matchesSearch(entry, search)) continue;
    const label = dayLabel(entry.sentAt, now);
    const last = groups[groups.length - 1];
    if (last?.label === label) last.entries.push(entry);
    else groups.push({ label, entries: [entry] });
  }
  return groups;
}
