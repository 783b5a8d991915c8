// The statements that write an imported project into the database, run as one batch (one
// transaction): the project lands whole or not at all. Rows of one table go in multi-row
// INSERTs, so a project of thousands of requests is a few hundred statements rather than tens of
// thousands. Secret values never reach the database: their rows are stored blank, and the values
// are handed back for the secret store.

import type { BatchStatement, SqlValue } from "../db/SqlClient";
import { authData } from "../requests/auth";
import { formFieldsText, isFormBodyType } from "../requests/formFields";
import { isBlankRow, type KeyValueRow } from "../requests/keyValueRows";
import { overrideColumns } from "../requests/requestSettings";
import { FOLDER_SETTINGS_COLUMNS, settingsColumns } from "../folders/folderSettings";
import { storedVariablesText } from "../environments/storedVariables";
import { generateNKeysBetween } from "fractional-indexing";
import { newId } from "../ids";
import type { VariableRow } from "../variables/variableScopes";
import type { ItemDocument, ProjectDocument, RequestDocument } from "./projectDocument";

/** The new project's own row. */
export interface ImportedProject {
  uid: string;
  iconColor: string;
  lastOpenAt: string;
}

/** Secret values of one scope (null: the base variables, or an environment's id), by name. */
export interface ImportedSecrets {
  environmentId: string | null;
  values: Record<string, string>;
}

export interface ImportWrite {
  statements: BatchStatement[];
  secrets: ImportedSecrets[];
}

// SQLite takes up to 32,766 parameters in one statement. They are plain "?": a numbered or named
// parameter is looked up by a walk along the statement's list of names, once to prepare and
// once to bind each, which made a 5,000-request import take 30 s in statements of 32,000 "$N".
const MAX_PARAMETERS = 32_000;

/** Collects the rows of one table and writes them as few multi-row INSERTs as the limit allows. */
class TableRows {
  private readonly rows: SqlValue[][] = [];

  constructor(
    private readonly table: string,
    private readonly columns: string,
  ) {}

  add(row: SqlValue[]): void {
    this.rows.push(row);
  }

  statements(): BatchStatement[] {
    if (this.rows.length === 0) return [];
    const width = this.rows[0].length;
    const perStatement = Math.max(1, Math.floor(MAX_PARAMETERS / width));
    const out: BatchStatement[] = [];
    for (let start = 0; start < this.rows.length; start += perStatement) {
      const chunk = this.rows.slice(start, start + perStatement);
      const tuple = `(${Array.from({ length: width }, () => "?").join(", ")})`;
      const tuples = chunk.map(() => tuple);
      out.push({
        query: `INSERT INTO ${this.table} (${this.columns}) VALUES ${tuples.join(", ")}`,
        values: chunk.flat(),
      });
    }
    return out;
  }
}

/** The rows as stored, with the secrets' values taken out; the values go to `secrets` by name. */
function withoutSecretValues(rows: readonly VariableRow[], secrets: Record<string, string>): VariableRow[] {
  return rows.map((row) => {
    if (!row.secret) return { ...row, secret: false };
    // One value a name, as the store keeps them: the first row of a name holds it.
    if (!(row.key in secrets)) secrets[row.key] = row.value;
    return { ...row, value: "" };
  });
}

/** Names unique in the project, case-insensitively, as the environments dialog keeps them. */
function uniqueNames(names: readonly string[]): string[] {
  const taken = new Set<string>();
  return names.map((name) => {
    const base = name.trim() === "" ? "Environment" : name;
    let candidate = base;
    for (let n = 2; taken.has(candidate.toLocaleLowerCase()); n++) candidate = `${base} (${n})`;
    taken.add(candidate.toLocaleLowerCase());
    return candidate;
  });
}

function keyValueRows(rows: readonly KeyValueRow[]): KeyValueRow[] {
  return rows.filter((row) => !isBlankRow(row));
}

export function importStatements(doc: ProjectDocument, project: ImportedProject): ImportWrite {
  const projects = new TableRows("projects", "uid, name, description, iconColor, lastOpenAt");
  const environments = new TableRows("environments", "id, project_id, name, variables");
  const baseVariables = new TableRows("project_variables", "project_id, variables");
  const folders = new TableRows(
    "collections",
    `id, project_id, parent_id, name, sort_key, collapsed, ${FOLDER_SETTINGS_COLUMNS}`,
  );
  const requests = new TableRows(
    "requests",
    "id, collection_id, project_id, name, method, url, sort_key, inherited_headers_off, timeout_ms, verify_certificates, follow_redirects",
  );
  const bodies = new TableRows("request_body", "id, request_id, body_type, raw_data");
  const auths = new TableRows("request_auth", "id, request_id, auth_type, auth_data");
  const headers = new TableRows("request_headers", "id, request_id, key, value, is_active");
  const params = new TableRows("request_params", "id, request_id, key, value, is_active");
  const secrets: ImportedSecrets[] = [];

  projects.add([project.uid, doc.name, doc.description, project.iconColor, project.lastOpenAt]);

  const baseSecrets: Record<string, string> = {};
  baseVariables.add([project.uid, storedVariablesText(withoutSecretValues(doc.variables, baseSecrets))]);
  if (Object.keys(baseSecrets).length > 0) secrets.push({ environmentId: null, values: baseSecrets });

  const names = uniqueNames(doc.environments.map((environment) => environment.name));
  doc.environments.forEach((environment, index) => {
    const id = newId();
    const values: Record<string, string> = {};
    environments.add([
      id,
      project.uid,
      names[index],
      storedVariablesText(withoutSecretValues(environment.variables, values)),
    ]);
    if (Object.keys(values).length > 0) secrets.push({ environmentId: id, values });
  });

  const addRequest = (request: RequestDocument, folderId: string | null, sortKey: string) => {
    const id = newId();
    requests.add([
      id,
      folderId,
      project.uid,
      request.name,
      request.method,
      request.url,
      sortKey,
      JSON.stringify(request.inheritedHeadersOff),
      ...overrideColumns(request.settings),
    ]);
    const body = isFormBodyType(request.body_type) ? formFieldsText(keyValueRows(request.formFields)) : request.body;
    bodies.add([newId(), id, request.body_type, body]);
    auths.add([newId(), id, request.auth.type, authData(request.auth)]);
    for (const row of keyValueRows(request.headers)) headers.add([newId(), id, row.key, row.value, row.active ? 1 : 0]);
    for (const row of keyValueRows(request.params)) params.add([newId(), id, row.key, row.value, row.active ? 1 : 0]);
  };

  // Folders are walked with a list rather than by recursion, so no tree is too deep to write; a
  // folder's row is added before the rows of what it holds, as the foreign keys want.
  const pending: Array<{ items: readonly ItemDocument[]; folderId: string | null }> = [
    { items: doc.items, folderId: null },
  ];
  for (let next = pending.pop(); next !== undefined; next = pending.pop()) {
    const keys = generateNKeysBetween(null, null, next.items.length);
    next.items.forEach((item, index) => {
      if (item.kind === "request") {
        addRequest(item, next.folderId, keys[index]);
        return;
      }
      const id = newId();
      folders.add([
        id,
        project.uid,
        next.folderId,
        item.name,
        keys[index],
        0,
        // Folders keep no secret values: a folder variable marked secret comes in without its value.
        ...settingsColumns({
          headers: item.headers,
          variables: item.variables.map((row) => (row.secret ? { ...row, value: "" } : row)),
          auth: item.auth,
        }),
      ]);
      pending.push({ items: item.items, folderId: id });
    });
  }

  const statements = [projects, baseVariables, environments, folders, requests, bodies, auths, headers, params].flatMap(
    (table) => table.statements(),
  );
  return { statements, secrets };
}
