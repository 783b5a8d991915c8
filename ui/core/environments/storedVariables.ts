// The variables column (environments.variables, project_variables.variables): a JSON array of
// rows {key, value, enabled, secret}. Secret rows are stored with an empty value; the value lives
// in the secret store. Text written by another program is read strictly: anything that is not
// such an array is reported as unreadable rather than guessed at, so that a save never replaces
// rows the user could not see.

import type { VariableRow } from "../variables/variableScopes";

export class UnreadableVariables extends Error {
  constructor(reason: string) {
    super(`The stored variables cannot be read: ${reason}.`);
    this.name = "UnreadableVariables";
  }
}

function describe(value: unknown): string {
  if (value === null) return "null";
  if (Array.isArray(value)) return "a list";
  return typeof value === "object" ? "an object" : `a ${typeof value}`;
}

function readRow(value: unknown, index: number, switchName: RowSwitchName): VariableRow {
  if (value === null || typeof value !== "object" || Array.isArray(value)) {
    throw new UnreadableVariables(`row ${index + 1} is ${describe(value)}, not a row`);
  }
  const row = value as Record<string, unknown>;
  for (const field of ["key", "value"] as const) {
    if (typeof row[field] !== "string") {
      throw new UnreadableVariables(`row ${index + 1} has no text "${field}"`);
    }
  }
  // A row without a switch is on, as a table typed by hand would mean.
  const enabled = row[switchName] === undefined ? true : row[switchName] === true;
  return { key: row.key as string, value: row.value as string, enabled, secret: row.secret === true };
}

/** The member that switches a row on: "enabled" in variables tables, "active" in header tables. */
export type RowSwitchName = "enabled" | "active";

/** The rows of a stored column; throws UnreadableVariables when the text is not a table. */
export function parseStoredVariables(text: unknown, switchName: RowSwitchName = "enabled"): VariableRow[] {
  if (typeof text !== "string") throw new UnreadableVariables(`the column holds ${describe(text)}, not text`);
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    throw new UnreadableVariables("the text is not JSON");
  }
  if (!Array.isArray(parsed)) throw new UnreadableVariables(`the JSON is ${describe(parsed)}, not a list of rows`);
  return parsed.map((row, index) => readRow(row, index, switchName));
}

/** The column's text for these rows, secret values left out. */
export function storedVariablesText(rows: readonly VariableRow[]): string {
  return JSON.stringify(
    rows.map((row) => ({
      key: row.key,
      value: row.secret ? "" : row.value,
      enabled: row.enabled,
      secret: !!row.secret,
    })),
  );
}

/**
 * The secret values of the rows by name, as the secret store keeps them (one value a name). Of
 * duplicate names the one that resolves wins: the last switched-on row, else the last row.
 */
export function secretValues(rows: readonly VariableRow[]): Record<string, string> {
  const values: Record<string, string> = {};
  const fromEnabled = new Set<string>();
  for (const row of rows) {
    const name = row.key.trim();
    if (!row.secret || name === "") continue;
    if (fromEnabled.has(name) && !row.enabled) continue;
    values[name] = row.value;
    if (row.enabled) fromEnabled.add(name);
  }
  return values;
}
