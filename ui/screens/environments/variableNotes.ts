// What the dialog says under a variables table about rows that will not do what they seem to:
// keys that `{{name}}` cannot reach, keys typed more than once, and secrets whose value the secret
// store could not give. Keys are read without surrounding blanks, as the resolver reads them.
import { isVariableName, type VariablesTable } from "../../core";

export interface VariableNote {
  /** "problem" for a key that cannot work as typed, "notice" for a rule the user may not expect. */
  kind: "problem" | "notice";
  text: string;
}

function times(count: number): string {
  return count === 2 ? "twice" : `${count} times`;
}

export function variableNotes(table: VariablesTable, rows: VariablesTable["rows"]): VariableNote[] {
  const notes: VariableNote[] = [];
  const counts = new Map<string, number>();
  for (const row of rows) {
    const key = row.key.trim();
    if (key === "") continue;
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  for (const key of counts.keys()) {
    if (!isVariableName(key)) {
      notes.push({
        kind: "problem",
        text: `"${key}" can't be used as {{name}}: use letters, digits, _ . - and start with a letter or _`,
      });
    }
  }
  for (const [key, count] of counts) {
    if (count > 1)
      notes.push({ kind: "notice", text: `"${key}" appears ${times(count)}; the last switched-on row wins` });
  }
  if (table.secretsError !== null) {
    notes.push({
      kind: "problem",
      text: `The secret values could not be read, so this table can't be changed now: ${table.secretsError}`,
    });
  } else {
    for (const name of table.missingSecrets) {
      const row = rows.find((r) => r.secret && r.key.trim() === name);
      if (row && row.value === "") {
        notes.push({ kind: "problem", text: `No value is stored for the secret "${name}": type it again` });
      }
    }
  }
  return notes;
}
