// A project's variables as the interface holds them: the base table, which always applies, and
// the named environments, of which at most one is active. Secret values are held in memory once
// read from the host's secret store; the database keeps them blank.

import type { VariableRow } from "../variables/variableScopes";

/** One table of variables, base or an environment's, as read back. */
export interface VariablesTable {
  rows: readonly VariableRow[];
  /** Why the stored table could not be read; its rows are then empty and nothing may overwrite it. */
  unreadable: string | null;
  /** Names of secret rows whose value the secret store could not give (see `secretsError`). */
  missingSecrets: readonly string[];
  /** Why the secret store could not be read for this table, if it could not. */
  secretsError: string | null;
}

export interface EnvironmentRecord {
  id: string;
  project_id: string;
  name: string;
  table: VariablesTable;
}

export interface ProjectVariables {
  base: VariablesTable;
  environments: readonly EnvironmentRecord[];
  /** The environment requests resolve against, or null for "No environment". */
  activeEnvironmentId: string | null;
}

/** Where secret values are kept: the desktop's Secret Service, or the file beside the database. */
export type SecretStoreKind = "secret-service" | "file";

export interface SecretStoreInfo {
  store: SecretStoreKind;
  /** The fallback file, named when the values go there. */
  path: string;
}

export const EMPTY_TABLE: VariablesTable = Object.freeze({
  rows: Object.freeze([]),
  unreadable: null,
  missingSecrets: Object.freeze([]),
  secretsError: null,
});
