// The rows of the editor's key/value tables (params, headers, form fields): each row keeps its
// on/off state, so a row switched off stays in the table without being sent.

export interface KeyValueRow {
  key: string;
  value: string;
  active: boolean;
  /**
   * A url-encoded form row only: the pair as it came in a pasted body ("card[cvc]=123"), sent as
   * it stands for as long as it still reads as this row's name and value (see formEncoding.ts).
   */
  typed?: string;
}

/** A row with nothing typed in it, such as the table's empty last row. */
export function isBlankRow(row: KeyValueRow): boolean {
  return row.key === "" && row.value === "";
}

/** Rows that take part in the request: switched on and with a name. */
export function sentRows(rows: readonly KeyValueRow[] | undefined): KeyValueRow[] {
  return (rows ?? []).filter((row) => row.active && row.key.trim() !== "");
}

/** The count a section's tab label shows, e.g. "Headers (2)". */
export function countActiveRows(rows: readonly KeyValueRow[] | undefined): number {
  return sentRows(rows).length;
}
