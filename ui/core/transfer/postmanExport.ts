// A project written as a Postman Collection v2.1 and one Postman environment file per
// environment. Postman has no place for some of what a project holds:
// - folder variables go into the folder's `variable` list, which the v2.1 format allows on
//   folders and this program reads back, but Postman itself does not use: they are listed in
//   `leftOut` too;
// - folder headers, and a request's switched-off inherited headers, have no place at all: they
//   are left out and listed in `leftOut`;
// - a body kept beside the type "none" is written as a raw body switched off (`disabled`).
// Secret variables are written with an empty value and the type "secret".

import type { KeyValueRow } from "../requests/keyValueRows";
import type { VariableRow } from "../variables/variableScopes";
import type { JsonObject } from "./fieldReaders";
import { LossLog, type Loss } from "./importErrors";
import { writePostmanAuth } from "./postmanAuth";
import type { ItemDocument, ProjectDocument, RequestDocument } from "./projectDocument";
import { splitUrl } from "../requests/queryString";

export const POSTMAN_SCHEMA = "https://schema.getpostman.com/json/collection/v2.1.0/collection.json";

export interface PostmanExport {
  collection: string;
  environments: Array<{ name: string; text: string }>;
  /** What the Postman files cannot hold, by kind, with the folders or requests it was on. */
  leftOut: Loss[];
}

const rows = (list: readonly KeyValueRow[]) =>
  list.map((row) =>
    row.active ? { key: row.key, value: row.value } : { key: row.key, value: row.value, disabled: true },
  );

function collectionVariables(list: readonly VariableRow[]): JsonObject[] {
  return list.map((row) => {
    const out: JsonObject = {
      key: row.key,
      value: row.secret ? "" : row.value,
      type: row.secret ? "secret" : "string",
    };
    if (!row.enabled) out.disabled = true;
    return out;
  });
}

// Postman reads `raw`; host and path are there for tools that read the parts.
function url(request: RequestDocument): JsonObject {
  const out: JsonObject = { raw: request.url };
  const { base } = splitUrl(request.url);
  const scheme = /^([A-Za-z][A-Za-z0-9+.-]*):\/\//.exec(base);
  const rest = scheme ? base.slice(scheme[0].length) : base;
  const slash = rest.indexOf("/");
  const host = slash < 0 ? rest : rest.slice(0, slash);
  const port = /:(\d+)$/.exec(host);
  if (scheme) out.protocol = scheme[1];
  if (host !== "") out.host = (port ? host.slice(0, port.index) : host).split(".");
  if (port) out.port = port[1];
  if (slash >= 0) out.path = rest.slice(slash + 1).split("/");
  if (request.params.length > 0) out.query = rows(request.params);
  return out;
}

function body(request: RequestDocument): JsonObject | undefined {
  switch (request.body_type) {
    case "json":
      return { mode: "raw", raw: request.body, options: { raw: { language: "json" } } };
    case "raw":
      return { mode: "raw", raw: request.body, options: { raw: { language: "text" } } };
    case "x-www-form-urlencoded":
      return { mode: "urlencoded", urlencoded: rows(request.formFields) };
    case "form-data":
      return { mode: "formdata", formdata: rows(request.formFields).map((row) => ({ ...row, type: "text" })) };
    case "file":
      return request.body === "" ? undefined : { mode: "file", file: { src: request.body } };
    default:
      return request.body === "" ? undefined : { mode: "raw", raw: request.body, disabled: true };
  }
}

function item(value: ItemDocument, place: string, leftOut: LossLog): JsonObject {
  const here = place === "" ? value.name : `${place} / ${value.name}`;
  const auth = writePostmanAuth(value.auth);
  if (value.kind === "folder") {
    // Said of the folder before anything inside it, so the list reads from the top down.
    leftOut.add("folder headers (Postman folders have no headers)", here, value.headers.length > 0 ? 1 : 0);
    leftOut.add(
      "folder variables (written in the file, where Ostrelan reads them back, but Postman itself does not use them)",
      here,
      value.variables.length > 0 ? 1 : 0,
    );
    const out: JsonObject = { name: value.name, item: value.items.map((child) => item(child, here, leftOut)) };
    if (value.variables.length > 0) out.variable = collectionVariables(value.variables);
    if (auth) out.auth = auth;
    return out;
  }
  leftOut.add("switched-off folder headers of requests", here, value.inheritedHeadersOff.length > 0 ? 1 : 0);
  const request: JsonObject = { method: value.method, header: rows(value.headers), url: url(value) };
  const written = body(value);
  if (written) request.body = written;
  if (auth) request.auth = auth;
  return { name: value.name, request };
}

export function exportPostman(doc: ProjectDocument): PostmanExport {
  const leftOut = new LossLog();
  const collection: JsonObject = {
    info: { name: doc.name, description: doc.description, schema: POSTMAN_SCHEMA },
    item: doc.items.map((child) => item(child, "", leftOut)),
  };
  if (doc.variables.length > 0) collection.variable = collectionVariables(doc.variables);
  const environments = doc.environments.map((env) => ({
    name: env.name,
    text: `${JSON.stringify(
      {
        name: env.name,
        values: env.variables.map((row) => ({
          key: row.key,
          value: row.secret ? "" : row.value,
          type: row.secret ? "secret" : "default",
          enabled: row.enabled,
        })),
        _postman_variable_scope: "environment",
      },
      null,
      2,
    )}\n`,
  }));
  return { collection: `${JSON.stringify(collection, null, 2)}\n`, environments, leftOut: leftOut.list() };
}
