// Builds the numbered assignments of a partial UPDATE: one "column = $n" per present field, in
// a fixed field order, with the row key bound last.

import type { SqlValue } from "../db/SqlClient";

export interface Statement {
  query: string;
  values: SqlValue[];
}

/** The fields of a request a save or an update may change, with their columns, in update order. */
export const REQUEST_FIELDS = [
  ["name", "name"],
  ["method", "method"],
  ["url", "url"],
] as const;

/** The same for its body row; the body text is the raw_data column. */
export const BODY_FIELDS = [
  ["body", "raw_data"],
  ["body_type", "body_type"],
] as const;

/** A field counts as present when the record has it with any value but undefined (null included). */
export function isPresent(record: object, field: string): boolean {
  return (
    Object.prototype.hasOwnProperty.call(record, field) && (record as Record<string, unknown>)[field] !== undefined
  );
}

/**
 * "UPDATE <table> SET a = $1, b = $2 WHERE <keyColumn> = $3" for the present fields, or null
 * when none is present. `fields` maps record field names to column names, in order.
 */
export function buildUpdate(
  table: string,
  fields: ReadonlyArray<readonly [field: string, column: string]>,
  record: object,
  keyColumn: string,
  key: string,
): Statement | null {
  const assignments: string[] = [];
  const values: SqlValue[] = [];
  for (const [field, column] of fields) {
    if (!isPresent(record, field)) continue;
    values.push((record as Record<string, SqlValue>)[field] as SqlValue);
    assignments.push(`${column} = $${values.length}`);
  }
  if (assignments.length === 0) return null;
  values.push(key);
  return {
    query: `UPDATE ${table} SET ${assignments.join(", ")} WHERE ${keyColumn} = $${values.length}`,
    values,
  };
}
