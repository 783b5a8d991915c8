// What a folder lays on every request inside it, and how it is kept in the collections row:
// headers and variables as JSON arrays of rows, the auth as auth_type plus auth_data (the form
// request_auth uses). Text another program wrote is read strictly, as the variables tables are:
// a folder whose settings cannot be read is reported, inherits nothing and cannot be saved over.

import { parseStoredVariables, storedVariablesText, UnreadableVariables } from "../environments/storedVariables";
import { authData, authFromRow, INHERIT_AUTH, type RequestAuth } from "../requests/auth";
import { isBlankRow, type KeyValueRow } from "../requests/keyValueRows";
import type { VariableRow } from "../variables/variableScopes";

export interface FolderSettings {
  headers: readonly KeyValueRow[];
  variables: readonly VariableRow[];
  /** "inherit" asks the folder above; "none" stops the search here. */
  auth: RequestAuth;
}

export const NO_FOLDER_SETTINGS: FolderSettings = Object.freeze({
  headers: Object.freeze([]),
  variables: Object.freeze([]),
  auth: INHERIT_AUTH,
});

/** The settings columns of a collections row as the database answers them. */
export interface StoredFolderSettings {
  headers: unknown;
  variables: unknown;
  auth_type: unknown;
  auth_data: unknown;
}

export const FOLDER_SETTINGS_COLUMNS = "headers, variables, auth_type, auth_data";

// Header rows are kept as {key, value, active}: read as a variables table switched by "active",
// so both kinds of table refuse the same malformed text with the same reasons.
function readHeaders(text: unknown): KeyValueRow[] {
  return parseStoredVariables(text, "active").map((row) => ({ key: row.key, value: row.value, active: row.enabled }));
}

/** The folder's settings, or why they cannot be read (with nothing inherited from them). */
export function settingsFromRow(row: StoredFolderSettings): { settings: FolderSettings; unreadable: string | null } {
  try {
    return {
      settings: {
        headers: readHeaders(row.headers),
        variables: parseStoredVariables(row.variables).map((variable) => ({ ...variable, secret: false })),
        auth: row.auth_type == null ? INHERIT_AUTH : authFromRow(row.auth_type, row.auth_data),
      },
      unreadable: null,
    };
  } catch (error) {
    if (!(error instanceof UnreadableVariables)) throw error;
    return { settings: NO_FOLDER_SETTINGS, unreadable: error.message };
  }
}

/** The settings as they are stored: without blank rows (the tables' empty last row), no secrets. */
export function storedSettings(settings: FolderSettings): FolderSettings {
  return {
    headers: settings.headers
      .filter((row) => !isBlankRow(row))
      .map((row) => ({ key: row.key, value: row.value, active: row.active })),
    variables: settings.variables
      .filter((row) => row.key !== "" || row.value !== "")
      .map((row) => ({ key: row.key, value: row.value, enabled: row.enabled, secret: false })),
    auth: settings.auth,
  };
}

/** The column values for the settings, in the order FOLDER_SETTINGS_COLUMNS names them. */
export function settingsColumns(settings: FolderSettings): [string, string, string, string] {
  const stored = storedSettings(settings);
  return [
    JSON.stringify(stored.headers),
    storedVariablesText(stored.variables),
    stored.auth.type,
    authData(stored.auth),
  ];
}
