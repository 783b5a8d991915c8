// The scopes a project's requests resolve against now: its base variables, then the active
// environment's. A secret whose value the secret store could not give is left out, so a request
// that uses it is held for the unresolved-variables question instead of sending an empty value.
// An environment whose table could not be read adds nothing.

import type { VariableRow, VariableScope } from "../variables/variableScopes";
import type { ProjectVariables, VariablesTable } from "./types";

export const BASE_SCOPE_NAME = "Base";

function usableRows(table: VariablesTable): readonly VariableRow[] {
  if (table.missingSecrets.length === 0) return table.rows;
  const missing = new Set(table.missingSecrets);
  return table.rows.filter((row) => !(row.secret && missing.has(row.key.trim()) && row.value === ""));
}

export function activeScopes(variables: ProjectVariables | undefined): VariableScope[] {
  if (!variables) return [];
  const scopes: VariableScope[] = [{ source: BASE_SCOPE_NAME, variables: usableRows(variables.base) }];
  const active = variables.environments.find((e) => e.id === variables.activeEnvironmentId);
  if (active && !active.table.unreadable) scopes.push({ source: active.name, variables: usableRows(active.table) });
  return scopes;
}
