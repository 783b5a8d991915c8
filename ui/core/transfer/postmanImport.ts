// Postman Collection v2.0 / v2.1 and Postman environment files read into a project.
// Where Postman has a place the program lacks, this is what becomes of it:
// - the collection's variables are the project's base variables;
// - the collection's auth is set on each top-level folder and request that inherits, so every
//   request sends what it sent in Postman (the project itself has no auth of its own);
// - the collection's description is the project's; other descriptions are reported;
// - ":name" path segments become "{{name}}", their values variables of the nearest folder (the
//   base variables at the top level) unless that folder already has the name;
// - scripts, saved examples, file fields and bodies, and request settings are reported, never run.

import type { KeyValueRow } from "../requests/keyValueRows";
import type { BodyType } from "../requests/types";
import type { VariableRow } from "../variables/variableScopes";
import {
  defineVariable,
  firstOfEachName,
  headerValue,
  isJsonMedia,
  mediaType,
  newFolder,
  newRequest,
  nameFromUrl,
  type ReadAuth,
} from "./documentParts";
import {
  isObject,
  isTrue,
  listAt,
  listOrOneAt,
  looseText,
  objectAt,
  textAt,
  wrongType,
  type JsonObject,
} from "./fieldReaders";
import { ImportError, placeOf, type LossLog } from "./importErrors";
import { readPostmanAuth } from "./postmanAuth";
import { readPostmanUrl } from "./postmanUrl";
import type { EnvironmentDocument, ItemDocument, ProjectDocument, RequestDocument } from "./projectDocument";

const TOP = "the collection";
export const POSTMAN_ENVIRONMENT_FORMAT = "Postman environment";

/** The collection in a parsed file (unwrapped from the Postman API's {"collection": …}), or null. */
export function postmanCollectionOf(tree: unknown): JsonObject | null {
  if (!isObject(tree)) return null;
  const wrapped = tree.collection;
  const inner = isObject(wrapped) && (isObject(wrapped.info) || Array.isArray(wrapped.item)) ? wrapped : tree;
  const schema = isObject(inner.info) ? looseText(inner.info.schema) : "";
  if (/getpostman\.com|\/collection\/v\d/.test(schema)) return inner;
  if (Array.isArray(inner.requests) && isObject(inner) && "order" in inner)
    throw new ImportError(
      "This is a Postman Collection v1, an old format Ostrelan does not read: export the collection from Postman again as Collection v2.1.",
    );
  if (Array.isArray(inner.item) && !("_type" in inner) && !("openapi" in inner)) return inner;
  return null;
}

export function postmanFormatName(collection: JsonObject): string {
  const schema = isObject(collection.info) ? looseText(collection.info.schema) : "";
  const version = /v(\d+\.\d+)(\.\d+)?/.exec(schema);
  if (version && !version[1].startsWith("2."))
    throw new ImportError(
      `This is a Postman Collection v${version[1]}, which Ostrelan does not read: export it from Postman as Collection v2.1.`,
    );
  return version ? `Postman Collection v${version[1]}` : "Postman Collection";
}

export function isPostmanEnvironment(tree: unknown): tree is JsonObject {
  if (!isObject(tree)) return false;
  const scope = tree._postman_variable_scope;
  if (scope === "environment" || scope === "globals") return true;
  return Array.isArray(tree.values) && typeof tree.name === "string" && !("item" in tree);
}

function description(value: unknown): string {
  if (isObject(value)) return looseText(value.content);
  return looseText(value);
}

/** Collection and folder `variable` rows, and environment `values`. */
function readVariables(list: unknown, path: string): VariableRow[] {
  return listAt(list, path).flatMap((entry, k) => {
    if (!isObject(entry)) return [];
    const key = textAt(entry.key ?? entry.id, `${path}[${k}].key`);
    if (key === "") return [];
    const row: VariableRow = {
      key,
      value: looseText(entry.value),
      enabled: !isTrue(entry.disabled) && entry.enabled !== false && entry.enabled !== "false",
    };
    if (entry.type === "secret") row.secret = true;
    return [row];
  });
}

function scriptCount(events: unknown, path: string): number {
  return listOrOneAt(events, path).filter((event) => {
    if (!isObject(event) || !isObject(event.script)) return false;
    const exec = event.script.exec;
    const text = Array.isArray(exec) ? exec.map(looseText).join("\n") : looseText(exec);
    return text.trim() !== "";
  }).length;
}

function readRows(list: unknown, path: string, keyField = "key"): KeyValueRow[] {
  return listAt(list, path).flatMap((entry, k) => {
    if (!isObject(entry)) return [];
    const at = `${path}[${k}]`;
    return [
      {
        key: textAt(entry[keyField], `${at}.key`),
        value: textAt(entry.value, `${at}.value`),
        active: !isTrue(entry.disabled),
      },
    ];
  });
}

// v2.0 may write the headers as one text of "Name: value" lines.
function readHeaders(value: unknown, path: string): KeyValueRow[] {
  if (typeof value !== "string") return readRows(value, path);
  return value
    .split(/\r?\n/)
    .filter((line) => line.includes(":"))
    .map((line) => {
      const colon = line.indexOf(":");
      return { key: line.slice(0, colon).trim(), value: line.slice(colon + 1).trim(), active: true };
    });
}

type Body = Pick<RequestDocument, "body_type" | "body" | "formFields">;
const NO_BODY: Body = { body_type: "none", body: "", formFields: [] };

function graphqlAsJson(block: unknown): string {
  const fields = isObject(block) ? block : {};
  const query = looseText(fields.query);
  const rawVariables = fields.variables;
  let variables: unknown = {};
  if (typeof rawVariables === "string") {
    try {
      variables = rawVariables.trim() === "" ? {} : JSON.parse(rawVariables);
    } catch {
      variables = rawVariables;
    }
  } else if (rawVariables !== undefined && rawVariables !== null) variables = rawVariables;
  return JSON.stringify({ query, variables }, null, 2);
}

function readBody(value: unknown, path: string, headers: readonly KeyValueRow[], place: string, losses: LossLog): Body {
  const body = objectAt(value, path);
  if (!body) return NO_BODY;
  const mode = textAt(body.mode, `${path}.mode`) || (body.raw !== undefined ? "raw" : "");
  switch (mode) {
    case "":
      return NO_BODY;
    case "raw": {
      const text = textAt(body.raw, `${path}.raw`);
      const options = isObject(body.options) && isObject(body.options.raw) ? body.options.raw : undefined;
      const language = options ? looseText(options.language) : "";
      // A body switched off is kept beside the type "none", as the editor keeps one.
      if (isTrue(body.disabled)) return { ...NO_BODY, body: text };
      if (language === "" && text === "") return NO_BODY;
      let type: BodyType = "raw";
      if (language === "json" || (language === "" && isJsonMedia(mediaType(headerValue(headers, "Content-Type")))))
        type = "json";
      return { body_type: type, body: text, formFields: [] };
    }
    case "urlencoded":
      return {
        body_type: "x-www-form-urlencoded",
        body: "",
        formFields: readRows(body.urlencoded, `${path}.urlencoded`),
      };
    case "formdata": {
      const rows = listAt(body.formdata, `${path}.formdata`);
      const files = rows.filter((row) => isObject(row) && row.type === "file");
      losses.add("form-data file fields", place, files.length);
      return {
        body_type: "form-data",
        body: "",
        formFields: readRows(
          rows.filter((row) => !files.includes(row)),
          `${path}.formdata`,
        ),
      };
    }
    case "graphql":
      losses.add("GraphQL bodies (brought over as JSON bodies of query and variables)", place);
      return { body_type: "json", body: graphqlAsJson(body.graphql), formFields: [] };
    case "file": {
      // A path on this machine is sent from disk like a body chosen here; anything else (a file
      // kept in the cloud, a relative path) names nothing that can be read.
      const src = isObject(body.file) ? looseText(body.file.src) : "";
      if (src.startsWith("/")) return { body_type: "file", body: src, formFields: [] };
      losses.add("binary file bodies", place);
      return NO_BODY;
    }
    default:
      losses.add(`bodies of a kind Ostrelan does not have ("${mode}")`, place);
      return NO_BODY;
  }
}

function withAuthNote<T extends { headers: KeyValueRow[] }>(target: T, read: ReadAuth): void {
  if (read.note) target.headers.push(read.note);
}

class PostmanReader {
  constructor(private readonly losses: LossLog) {}

  private reportCommon(entry: JsonObject, path: string, place: string): void {
    this.losses.add("pre-request and test scripts", place, scriptCount(entry.event, `${path}.event`));
    if (description(entry.description).trim() !== "") this.losses.add("descriptions of folders and requests", place);
  }

  items(list: unknown, path: string, trail: string[], scope: VariableRow[]): ItemDocument[] {
    return listAt(list, path).map((entry, k) => {
      const at = `${path}[${k}]`;
      if (!isObject(entry)) throw wrongType(at, "an object (a folder or a request)", entry);
      return entry.item !== undefined && entry.request === undefined
        ? this.folder(entry, at, trail)
        : this.request(entry, at, trail, scope);
    });
  }

  private folder(entry: JsonObject, path: string, trail: string[]): ItemDocument {
    const folder = newFolder(textAt(entry.name, `${path}.name`) || "Folder");
    const place = placeOf([...trail, folder.name], TOP);
    const auth = readPostmanAuth(entry.auth, `${path}.auth`, place, this.losses);
    folder.auth = auth.auth;
    withAuthNote(folder, auth);
    folder.variables = firstOfEachName(readVariables(entry.variable, `${path}.variable`), place, this.losses);
    this.reportCommon(entry, path, place);
    folder.items = this.items(entry.item, `${path}.item`, [...trail, folder.name], folder.variables);
    return folder;
  }

  private request(entry: JsonObject, path: string, trail: string[], scope: VariableRow[]): ItemDocument {
    const at = `${path}.request`;
    const fields: JsonObject = isObject(entry.request) ? entry.request : { url: entry.request };
    if (!isObject(entry.request) && entry.request !== undefined && typeof entry.request !== "string")
      throw wrongType(at, "an object or a URL", entry.request);
    const method = (textAt(fields.method, `${at}.method`).trim() || "GET").toUpperCase();
    const url = readPostmanUrl(fields.url, `${at}.url`);
    const request = newRequest(textAt(entry.name, `${path}.name`) || nameFromUrl(method, url.url), method, url.url);
    const place = placeOf([...trail, request.name], TOP);
    request.params = url.params;
    request.headers = readHeaders(fields.header, `${at}.header`);
    Object.assign(request, readBody(fields.body, `${at}.body`, request.headers, place, this.losses));
    const auth = readPostmanAuth(fields.auth, `${at}.auth`, place, this.losses);
    request.auth = auth.auth;
    withAuthNote(request, auth);
    const scopePlace = trail.length === 0 ? TOP : trail.join(" / ");
    for (const variable of url.pathVariables)
      defineVariable(
        scope,
        variable.key,
        variable.value,
        scopePlace,
        this.losses,
        "path variables given different values in one folder (the first value was kept)",
      );
    this.reportCommon(entry, path, place);
    if (description(fields.description).trim() !== "") this.losses.add("descriptions of folders and requests", place);
    this.losses.add("saved example responses", place, listAt(entry.response, `${path}.response`).length);
    if (isObject(entry.protocolProfileBehavior) && Object.keys(entry.protocolProfileBehavior).length > 0)
      this.losses.add("Postman request settings (protocolProfileBehavior)", place);
    return request;
  }
}

export function readPostmanCollection(collection: JsonObject, losses: LossLog): ProjectDocument {
  const info = objectAt(collection.info, "info") ?? {};
  const variables = firstOfEachName(readVariables(collection.variable, "variable"), TOP, losses);
  losses.add("pre-request and test scripts", TOP, scriptCount(collection.event, "event"));
  const reader = new PostmanReader(losses);
  const items = reader.items(collection.item, "item", [], variables);
  // The collection's auth is what its top-level items inherit; the project has no auth of its own.
  const auth = readPostmanAuth(collection.auth, "auth", TOP, losses);
  if (auth.auth.type !== "inherit")
    for (const item of items)
      if (item.auth.type === "inherit") {
        item.auth = auth.auth;
        withAuthNote(item, auth);
      }
  return {
    name: textAt(info.name, "info.name") || "Postman collection",
    description: description(info.description),
    variables,
    environments: [],
    items,
  };
}

export function readPostmanEnvironment(tree: JsonObject, losses: LossLog): EnvironmentDocument {
  const name = textAt(tree.name, "name") || (tree._postman_variable_scope === "globals" ? "Globals" : "Environment");
  return { name, variables: firstOfEachName(readVariables(tree.values, "values"), name, losses) };
}
