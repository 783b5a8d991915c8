// Ostrelan's own project file: {"format": "ostrelan-project", "version": 1, "project": {…}}.
// It holds everything a ProjectDocument holds, written with its keys always in one order and two
// spaces of indent, so the same project gives the same file byte for byte and a change shows as
// a small diff. Secret variables are written with an empty value: a file is shared, a secret is
// not. A request's own settings are written as "settings" only when it has any, so a file of a
// project without them is what it was before requests had settings, and a file without them reads. The reader checks every field, naming the path of the first one that is wrong, and
// refuses a file from a newer version rather than read it half.

import { AUTH_TYPES, type RequestAuth } from "../requests/auth";
import type { KeyValueRow } from "../requests/keyValueRows";
import {
  hasOverrides,
  isTimeLimit,
  MAX_TIME_LIMIT_MS,
  NO_OVERRIDES,
  type RequestSettingOverrides,
} from "../requests/requestSettings";
import { BODY_TYPES, type BodyType } from "../requests/types";
import type { VariableRow } from "../variables/variableScopes";
import { isObject, wrongType, type JsonObject } from "./fieldReaders";
import { ImportError } from "./importErrors";
import type { EnvironmentDocument, ItemDocument, ProjectDocument } from "./projectDocument";

export const OSTRELAN_FORMAT = "ostrelan-project";
export const OSTRELAN_VERSION = 1;
export const OSTRELAN_FORMAT_NAME = "Ostrelan project";

// Written in the order of each object literal below, whatever order the document's objects have.
const rows = (list: readonly KeyValueRow[]) =>
  list.map((row) => ({ key: row.key, value: row.value, active: row.active }));

const variables = (list: readonly VariableRow[]) =>
  list.map((row) =>
    row.secret
      ? { key: row.key, value: "", enabled: row.enabled, secret: true }
      : { key: row.key, value: row.value, enabled: row.enabled },
  );

function auth(value: RequestAuth): JsonObject {
  switch (value.type) {
    case "bearer":
      return { type: value.type, token: value.token };
    case "basic":
      return { type: value.type, username: value.username, password: value.password };
    case "apikey":
      return { type: value.type, key: value.key, value: value.value, in: value.in };
    default:
      return { type: value.type };
  }
}

function item(value: ItemDocument): JsonObject {
  if (value.kind === "folder")
    return {
      kind: "folder",
      name: value.name,
      headers: rows(value.headers),
      variables: variables(value.variables),
      auth: auth(value.auth),
      items: value.items.map(item),
    };
  return {
    kind: "request",
    name: value.name,
    method: value.method,
    url: value.url,
    params: rows(value.params),
    headers: rows(value.headers),
    auth: auth(value.auth),
    body_type: value.body_type,
    body: value.body,
    formFields: rows(value.formFields),
    inheritedHeadersOff: [...value.inheritedHeadersOff],
    ...(hasOverrides(value.settings) ? { settings: settings(value.settings ?? NO_OVERRIDES) } : {}),
  };
}

const settings = (value: RequestSettingOverrides): JsonObject => ({
  timeoutMs: value.timeoutMs,
  verifyCertificates: value.verifyCertificates,
  followRedirects: value.followRedirects,
});

export function exportOstrelan(doc: ProjectDocument): string {
  const file = {
    format: OSTRELAN_FORMAT,
    version: OSTRELAN_VERSION,
    project: {
      name: doc.name,
      description: doc.description,
      variables: variables(doc.variables),
      environments: doc.environments.map((env) => ({ name: env.name, variables: variables(env.variables) })),
      items: doc.items.map(item),
    },
  };
  return `${JSON.stringify(file, null, 2)}\n`;
}

// --- reading -----------------------------------------------------------------------------

export function isOstrelanFile(tree: unknown): tree is JsonObject {
  return isObject(tree) && tree.format === OSTRELAN_FORMAT;
}

function object(value: unknown, path: string): JsonObject {
  if (!isObject(value)) throw wrongType(path, "an object", value);
  return value;
}

function text(value: unknown, path: string): string {
  if (typeof value !== "string") throw wrongType(path, "text", value);
  return value;
}

function flag(value: unknown, path: string): boolean {
  if (typeof value !== "boolean") throw wrongType(path, "true or false", value);
  return value;
}

function list(value: unknown, path: string): unknown[] {
  if (!Array.isArray(value)) throw wrongType(path, "a list", value);
  return value;
}

function oneOf<T extends string>(value: unknown, choices: readonly T[], path: string): T {
  if (typeof value !== "string" || !(choices as readonly string[]).includes(value))
    throw new ImportError(
      `The field ${path} should be one of ${choices.join(", ")}, but it is ${JSON.stringify(value)}.`,
    );
  return value as T;
}

function readRows(value: unknown, path: string): KeyValueRow[] {
  return list(value, path).map((entry, k) => {
    const at = `${path}[${k}]`;
    const row = object(entry, at);
    return {
      key: text(row.key, `${at}.key`),
      value: text(row.value, `${at}.value`),
      active: flag(row.active, `${at}.active`),
    };
  });
}

function readVariables(value: unknown, path: string): VariableRow[] {
  return list(value, path).map((entry, k) => {
    const at = `${path}[${k}]`;
    const row = object(entry, at);
    const variable: VariableRow = {
      key: text(row.key, `${at}.key`),
      value: text(row.value, `${at}.value`),
      enabled: flag(row.enabled, `${at}.enabled`),
    };
    if (row.secret !== undefined && flag(row.secret, `${at}.secret`)) variable.secret = true;
    return variable;
  });
}

function readAuth(value: unknown, path: string): RequestAuth {
  const fields = object(value, path);
  const type = oneOf(fields.type, AUTH_TYPES, `${path}.type`);
  const field = (name: string) => text(fields[name], `${path}.${name}`);
  switch (type) {
    case "bearer":
      return { type, token: field("token") };
    case "basic":
      return { type, username: field("username"), password: field("password") };
    case "apikey":
      return {
        type,
        key: field("key"),
        value: field("value"),
        in: oneOf(fields.in, ["header", "query"] as const, `${path}.in`),
      };
    default:
      return { type };
  }
}

function orNull<T>(read: (value: unknown, path: string) => T) {
  return (value: unknown, path: string): T | null => (value === undefined || value === null ? null : read(value, path));
}

function timeLimit(value: unknown, path: string): number {
  if (!isTimeLimit(value))
    throw new ImportError(
      `The field ${path} should be a whole number of milliseconds from 0 to ${MAX_TIME_LIMIT_MS}, but it is ${JSON.stringify(value)}.`,
    );
  return value;
}

// A key absent or null: the application's setting holds.
function readSettings(value: unknown, path: string): RequestSettingOverrides {
  const fields = object(value, path);
  return {
    timeoutMs: orNull(timeLimit)(fields.timeoutMs, `${path}.timeoutMs`),
    verifyCertificates: orNull(flag)(fields.verifyCertificates, `${path}.verifyCertificates`),
    followRedirects: orNull(flag)(fields.followRedirects, `${path}.followRedirects`),
  };
}

function readItem(value: unknown, path: string): ItemDocument {
  const fields = object(value, path);
  const kind = oneOf(fields.kind, ["folder", "request"] as const, `${path}.kind`);
  if (kind === "folder")
    return {
      kind,
      name: text(fields.name, `${path}.name`),
      headers: readRows(fields.headers, `${path}.headers`),
      variables: readVariables(fields.variables, `${path}.variables`),
      auth: readAuth(fields.auth, `${path}.auth`),
      items: list(fields.items, `${path}.items`).map((child, k) => readItem(child, `${path}.items[${k}]`)),
    };
  return {
    kind,
    name: text(fields.name, `${path}.name`),
    method: text(fields.method, `${path}.method`),
    url: text(fields.url, `${path}.url`),
    params: readRows(fields.params, `${path}.params`),
    headers: readRows(fields.headers, `${path}.headers`),
    auth: readAuth(fields.auth, `${path}.auth`),
    body_type: oneOf<BodyType>(fields.body_type, BODY_TYPES, `${path}.body_type`),
    body: text(fields.body, `${path}.body`),
    formFields: readRows(fields.formFields, `${path}.formFields`),
    inheritedHeadersOff: list(fields.inheritedHeadersOff, `${path}.inheritedHeadersOff`).map((name, k) =>
      text(name, `${path}.inheritedHeadersOff[${k}]`),
    ),
    ...(fields.settings === undefined ? {} : { settings: readSettings(fields.settings, `${path}.settings`) }),
  };
}

export function readOstrelanFile(tree: JsonObject): ProjectDocument {
  const version = tree.version;
  if (typeof version !== "number" || !Number.isInteger(version) || version < 1)
    throw new ImportError(
      `The field version should be a whole number from 1 up, but it is ${version === undefined ? "missing" : JSON.stringify(version)}.`,
    );
  if (version > OSTRELAN_VERSION)
    throw new ImportError(
      `This project was exported by a newer Ostrelan (file version ${version}); this Ostrelan reads version ${OSTRELAN_VERSION}. Update Ostrelan to import it.`,
    );
  const project = object(tree.project, "project");
  return {
    name: text(project.name, "project.name"),
    description: text(project.description, "project.description"),
    variables: readVariables(project.variables, "project.variables"),
    environments: list(project.environments, "project.environments").map((entry, k): EnvironmentDocument => {
      const at = `project.environments[${k}]`;
      const env = object(entry, at);
      return { name: text(env.name, `${at}.name`), variables: readVariables(env.variables, `${at}.variables`) };
    }),
    items: list(project.items, "project.items").map((entry, k) => readItem(entry, `project.items[${k}]`)),
  };
}
