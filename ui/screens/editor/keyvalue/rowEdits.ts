// Edits of a key/value table as new lists: the table never changes the list it was given, so
// the draft above it can tell every edit apart by identity.
import type { KeyValueRow } from "../../../core";

export function withRowChanged(
  rows: readonly KeyValueRow[],
  index: number,
  changes: Partial<KeyValueRow>,
): KeyValueRow[] {
  return rows.map((row, at) => (at === index ? { ...row, ...changes } : row));
}

export function withoutRow(rows: readonly KeyValueRow[], index: number): KeyValueRow[] {
  return rows.filter((_, at) => at !== index);
}

/** Typing into the empty last row makes it a real row, switched on. */
export function withNewRow(rows: readonly KeyValueRow[], typed: Partial<KeyValueRow>): KeyValueRow[] {
  return [...rows, { key: "", value: "", active: true, ...typed }];
}
