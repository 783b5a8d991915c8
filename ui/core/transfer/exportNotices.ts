// What the user is told before a project leaves the program: which secret values are not in the
// file (they are written empty), and where credentials are typed in literally rather than taken
// from a `{{variable}}` (in the auth, in credential-looking headers and query parameters),
// since those would travel with the file.

import { findTemplateTokens } from "../variables/templateTokens";
import type { RequestAuth } from "../requests/auth";
import type { KeyValueRow } from "../requests/keyValueRows";
import type { VariableRow } from "../variables/variableScopes";
import { walkItems, type ProjectDocument } from "./projectDocument";

export interface ExportNotices {
  /** "token (base variables)", "password (environment Staging)", "key (folder Admin / Users)". */
  secretsLeftOut: string[];
  /** "Users / Create user (Authorization header)", "Admin (bearer token)", "Search (api_key query parameter)". */
  literalCredentials: string[];
}

const CREDENTIAL_HEADER =
  /^(authorization|proxy-authorization|cookie|x-api-key|api-key|apikey|x-auth-token|x-access-token)$|token|secret|api[-_]?key/i;

/** A value typed in as it is: not empty, and naming no variable. */
function isLiteral(value: string): boolean {
  return value.trim() !== "" && findTemplateTokens(value).length === 0;
}

function authCredential(auth: RequestAuth): string | null {
  switch (auth.type) {
    case "bearer":
      return isLiteral(auth.token) ? "bearer token" : null;
    case "basic":
      return isLiteral(auth.password) ? "basic password" : null;
    case "apikey":
      return isLiteral(auth.value) ? "API key" : null;
    default:
      return null;
  }
}

function headerCredentials(headers: readonly KeyValueRow[]): string[] {
  return headers
    .filter(
      (row) =>
        CREDENTIAL_HEADER.test(row.key.trim()) && isLiteral(row.value) && !/^<.*: not imported>$/.test(row.value),
    )
    .map((row) => `${row.key.trim()} header`);
}

// A key in the query ("?api_key=…", "&access_token=…") travels in the URL the same way.
const CREDENTIAL_PARAM = /token|secret|passw(or)?d|api[-_]?key|^key$|^sig(nature)?$/i;

function paramCredentials(params: readonly KeyValueRow[]): string[] {
  return params
    .filter((row) => CREDENTIAL_PARAM.test(row.key.trim()) && isLiteral(row.value))
    .map((row) => `${row.key.trim()} query parameter`);
}

export function exportNotices(doc: ProjectDocument): ExportNotices {
  const secretsLeftOut: string[] = [];
  const secrets = (rows: readonly VariableRow[], scope: string) => {
    // Every secret row, whatever its value: a stored one is blank here, its value in the secret store.
    for (const row of rows) if (row.secret && row.key !== "") secretsLeftOut.push(`${row.key} (${scope})`);
  };
  secrets(doc.variables, "base variables");
  for (const env of doc.environments) secrets(env.variables, `environment ${env.name}`);
  const literalCredentials: string[] = [];
  for (const { item, place } of walkItems(doc.items)) {
    if (item.kind === "folder") secrets(item.variables, `folder ${place}`);
    const found = [
      authCredential(item.auth),
      ...headerCredentials(item.headers),
      ...(item.kind === "request" ? paramCredentials(item.params) : []),
    ].filter((x): x is string => x !== null);
    for (const what of found) literalCredentials.push(`${place} (${what})`);
  }
  return { secretsLeftOut, literalCredentials };
}
