// A stored project read back as a document for export: its folders and requests in the order the
// sidebar shows them, every part of each request, its base variables and environments. Secret
// values are not read at all: their rows are stored blank, and an export leaves them so. A table
// the program cannot read stops the export rather than leaving that table out of the file.

import type { StoredEnvironment } from "../environments/EnvironmentService";
import { parseStoredVariables, UnreadableVariables } from "../environments/storedVariables";
import { buildTree } from "../folders/tree";
import type { FolderRecord, TreeNode } from "../folders/types";
import { NO_AUTH } from "../requests/auth";
import { isFormBodyType } from "../requests/formFields";
import { hasOverrides } from "../requests/requestSettings";
import { BODY_TYPES, type BodyType, type RequestRecord } from "../requests/types";
import type { VariableRow } from "../variables/variableScopes";
import type { ItemDocument, ProjectDocument, RequestDocument } from "./projectDocument";

export interface StoredProject {
  name: string;
  description: string;
  folders: readonly FolderRecord[];
  /** Loaded with their parts. */
  requests: readonly RequestRecord[];
  /** The project_variables column, or null when the project has no row there yet. */
  baseVariables: unknown;
  environments: readonly StoredEnvironment[];
}

/** Why a project cannot be exported as it is stored; the message says what to mend. */
export class ExportError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "ExportError";
  }
}

function variables(text: unknown, where: string): VariableRow[] {
  if (text === null || text === undefined) return [];
  try {
    // Written as an import reads them: `secret` only on the rows that are.
    return parseStoredVariables(text).map(({ key, value, enabled, secret }) =>
      secret ? { key, value: "", enabled, secret } : { key, value, enabled },
    );
  } catch (error) {
    const reason = error instanceof UnreadableVariables ? error.message : String(error);
    throw new ExportError(`The variables of ${where} cannot be exported. ${reason}`);
  }
}

function bodyType(stored: string | null | undefined): BodyType {
  return (BODY_TYPES as readonly string[]).includes(stored ?? "") ? (stored as BodyType) : "none";
}

function requestDocument(request: RequestRecord): RequestDocument {
  const type = bodyType(request.body_type);
  return {
    kind: "request",
    name: request.name,
    method: request.method,
    url: request.url,
    params: [...(request.params ?? [])],
    headers: [...(request.headers ?? [])],
    auth: request.auth ?? NO_AUTH,
    body_type: type,
    body: isFormBodyType(type) ? "" : (request.body ?? ""),
    formFields: isFormBodyType(type) ? [...(request.formFields ?? [])] : [],
    inheritedHeadersOff: [...(request.inheritedHeadersOff ?? [])],
    // Only a request with settings of its own carries them, as the readers leave them out.
    ...(request.settings && hasOverrides(request.settings) ? { settings: { ...request.settings } } : {}),
  };
}

function itemDocument(node: TreeNode): ItemDocument {
  if (node.kind === "request") return requestDocument(node.request);
  const { folder } = node;
  if (folder.unreadable !== null) {
    throw new ExportError(`The settings of the folder "${folder.name}" cannot be exported. ${folder.unreadable}`);
  }
  return {
    kind: "folder",
    name: folder.name,
    headers: [...folder.headers],
    variables: variables(JSON.stringify(folder.variables), `the folder "${folder.name}"`),
    auth: folder.auth,
    items: node.children.map(itemDocument),
  };
}

export function projectFromStore(stored: StoredProject): ProjectDocument {
  return {
    name: stored.name,
    description: stored.description,
    variables: variables(stored.baseVariables, "the base variables"),
    environments: stored.environments.map((environment) => ({
      name: environment.name,
      variables: variables(environment.variables, `the environment "${environment.name}"`),
    })),
    items: buildTree(stored.folders, stored.requests).map(itemDocument),
  };
}
