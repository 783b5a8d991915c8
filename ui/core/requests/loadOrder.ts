// The order a project's list will have once it is loaded again from the database, worked out from
// the list the store holds now: the records of the last load keep their order, and the requests
// created since then, which the store holds in front with the newest first, follow them oldest
// first, as the database keeps them. Showing this while a load runs keeps every row where the
// load will put it.

import type { RequestRecord } from "./types";

/** Whether the record came from a load (the database fills created_at; a new record has none). */
const wasLoaded = (record: RequestRecord) => record.created_at !== undefined;

export function inLoadOrder(records: readonly RequestRecord[]): readonly RequestRecord[] {
  const created = records.filter((record) => !wasLoaded(record)).reverse();
  if (created.length === 0) return records;
  return [...records.filter(wasLoaded), ...created];
}
