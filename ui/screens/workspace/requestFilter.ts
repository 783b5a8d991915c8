// Which requests the sidebar's filter field lets through: the typed text, trimmed, found
// anywhere in a request's name, method or URL, whatever the letter case.
import type { RequestRecord } from "../../core";

type Filterable = Pick<RequestRecord, "name" | "method" | "url">;

export function matchesFilter(request: Filterable, filterText: string): boolean {
  const needle = filterText.trim().toLowerCase();
  if (needle === "") return true;
  // Loaded rows come from the database as they were stored, so guard against a missing field.
  return [request.name, request.method, request.url].some((field) => (field ?? "").toLowerCase().includes(needle));
}

/** The list itself when nothing is filtered, so an unfiltered list keeps its identity. */
export function filterRequests<T extends Filterable>(requests: readonly T[], filterText: string): readonly T[] {
  if (filterText.trim() === "") return requests;
  return requests.filter((request) => matchesFilter(request, filterText));
}
