// Insomnia v4 exports (JSON or YAML) read into projects: each workspace is a project; request
// groups are folders and requests requests, nested by parentId and ordered by metaSortKey; the
// base environment (the one directly under the workspace) gives the base variables and the
// environments under it the project's environments. Choices where the two programs differ:
// - nested environment objects are flattened to dotted names ({"a": {"b": 1}} is "a.b" = "1"),
//   which `{{ _.a.b }}` then names as "{{a.b}}"; lists are kept as their JSON text;
// - "{{ _.name }}" is written "{{name}}", the form this program resolves;
// - template tags "{% … %}" are kept as typed and reported, as they mean nothing here;
// - cookie jars are reported by count, their values never read; API designs, unit tests and
//   gRPC / WebSocket requests are reported;
// - auth that is switched off, or of a kind this program cannot send, becomes no auth plus a note.

import type { KeyValueRow } from "../requests/keyValueRows";
import type { VariableRow } from "../variables/variableScopes";
import {
  firstOfEachName,
  newFolder,
  newRequest,
  nameFromUrl,
  unsupportedAuth,
  urlWithQueryRows,
  type ReadAuth,
} from "./documentParts";
import { isObject, isTrue, listAt, looseText, objectAt, textAt, wrongType, type JsonObject } from "./fieldReaders";
import { ImportError, LossLog, placeOf } from "./importErrors";
import { MAX_NESTING } from "./readTree";
import type {
  EnvironmentDocument,
  FolderDocument,
  ItemDocument,
  ProjectDocument,
  RequestDocument,
} from "./projectDocument";

export function isInsomniaExport(tree: unknown): tree is JsonObject {
  return isObject(tree) && tree._type === "export" && "__export_format" in tree;
}

export function isInsomniaV5(tree: unknown): boolean {
  return isObject(tree) && typeof tree.type === "string" && tree.type.startsWith("collection.insomnia.rest/");
}

const LABELS: Record<string, string> = {
  oauth1: "OAuth 1.0",
  oauth2: "OAuth 2.0",
  digest: "Digest",
  ntlm: "NTLM",
  hawk: "Hawk",
  iam: "AWS IAM",
  netrc: "Netrc file",
  asap: "ASAP (Atlassian)",
};

const REFERENCE = /\{\{\s*_\.([A-Za-z_][A-Za-z0-9_.-]*)\s*\}\}/g;

/** "{{ _.host }}" → "{{host}}". */
export function withPlainReferences(text: string): string {
  return text.includes("_.") ? text.replace(REFERENCE, "{{$1}}") : text;
}

function flatten(data: JsonObject, prefix: string, out: VariableRow[]): void {
  // A list, not recursion: environment data may nest as deep as the file allows.
  const pending: Array<[string, unknown]> = Object.entries(data).map(([key, value]) => [prefix + key, value]);
  pending.reverse();
  for (let next = pending.pop(); next !== undefined; next = pending.pop()) {
    const [key, value] = next;
    if (isObject(value)) {
      const children = Object.entries(value).map(([child, inner]): [string, unknown] => [`${key}.${child}`, inner]);
      for (let k = children.length - 1; k >= 0; k--) pending.push(children[k]);
    } else out.push({ key, value: withPlainReferences(looseText(value)), enabled: true });
  }
}

function environmentVariables(data: unknown, path: string): VariableRow[] {
  const rows: VariableRow[] = [];
  const object = objectAt(data, path);
  if (object) flatten(object, "", rows);
  return rows;
}

function sortKey(resource: JsonObject): number {
  const key = resource.metaSortKey;
  return typeof key === "number" ? key : typeof key === "string" && key.trim() !== "" ? Number(key) || 0 : 0;
}

interface Resource {
  data: JsonObject;
  path: string;
  index: number;
}

class InsomniaReader {
  private readonly children = new Map<string, Resource[]>();

  constructor(
    resources: Resource[],
    private readonly losses: LossLog,
  ) {
    for (const resource of resources) {
      const parent = looseText(resource.data.parentId);
      const list = this.children.get(parent) ?? [];
      list.push(resource);
      this.children.set(parent, list);
    }
    for (const list of this.children.values())
      list.sort((a, b) => sortKey(a.data) - sortKey(b.data) || a.index - b.index);
  }

  childrenOf(id: string): Resource[] {
    return this.children.get(id) ?? [];
  }

  project(workspace: JsonObject, workspaceId: string): ProjectDocument {
    const name = looseText(workspace.name) || "Insomnia workspace";
    const doc: ProjectDocument = {
      name,
      description: looseText(workspace.description),
      variables: [],
      environments: [],
      items: this.items(workspaceId, [], 0, name),
    };
    const bases = this.childrenOf(workspaceId).filter((r) => r.data._type === "environment");
    bases.forEach((base, k) => {
      const rows = environmentVariables(base.data.data, `${base.path}.data`);
      if (k === 0) doc.variables = firstOfEachName(rows, "the base environment", this.losses);
      else doc.environments.push(this.environment(base));
      for (const sub of this.childrenOf(looseText(base.data._id)))
        if (sub.data._type === "environment") doc.environments.push(this.environment(sub));
    });
    for (const resource of this.childrenOf(workspaceId)) {
      const type = resource.data._type;
      if (type === "cookie_jar") {
        const cookies = listAt(resource.data.cookies, `${resource.path}.cookies`).length;
        this.losses.add("cookies (their values are never imported)", name, cookies);
      } else if (type === "api_spec" && looseText(resource.data.contents).trim() !== "")
        this.losses.add("API design documents (api_spec)", name);
      else if (type === "unit_test_suite") this.losses.add("unit test suites", name);
    }
    return doc;
  }

  private environment(resource: Resource): EnvironmentDocument {
    const name = looseText(resource.data.name) || "Environment";
    const rows = environmentVariables(resource.data.data, `${resource.path}.data`);
    return { name, variables: firstOfEachName(rows, name, this.losses) };
  }

  private items(parentId: string, trail: string[], depth: number, top: string): ItemDocument[] {
    if (depth > MAX_NESTING)
      throw new ImportError(
        `The folders of this Insomnia export are nested more than ${MAX_NESTING} deep; Ostrelan does not read it.`,
      );
    const items: ItemDocument[] = [];
    for (const resource of this.childrenOf(parentId)) {
      const type = resource.data._type;
      const name = looseText(resource.data.name);
      const place = placeOf([...trail, name], top);
      if (type === "request_group") items.push(this.folder(resource, trail, depth, top));
      else if (type === "request") items.push(this.request(resource, place));
      else if (type === "grpc_request") this.losses.add("gRPC requests", place);
      else if (type === "websocket_request") this.losses.add("WebSocket requests", place);
      else if (type === "unit_test") this.losses.add("unit tests", place);
    }
    return items;
  }

  private scripts(data: JsonObject, place: string): void {
    const count = [data.preRequestScript, data.afterResponseScript].filter((s) => looseText(s).trim() !== "").length;
    this.losses.add("pre-request and after-response scripts", place, count);
    if (looseText(data.description).trim() !== "") this.losses.add("descriptions of folders and requests", place);
  }

  private folder(resource: Resource, trail: string[], depth: number, top: string): FolderDocument {
    const data = resource.data;
    const folder = newFolder(looseText(data.name) || "Folder");
    const place = placeOf([...trail, folder.name], top);
    folder.variables = firstOfEachName(
      environmentVariables(data.environment, `${resource.path}.environment`),
      place,
      this.losses,
    );
    folder.headers = this.rows(data.headers, `${resource.path}.headers`);
    const auth = this.auth(data.authentication, `${resource.path}.authentication`, place);
    folder.auth = auth.auth;
    if (auth.note) folder.headers.push(auth.note);
    this.scripts(data, place);
    folder.items = this.items(looseText(data._id), [...trail, folder.name], depth + 1, top);
    return folder;
  }

  private rows(list: unknown, path: string): KeyValueRow[] {
    return listAt(list, path).flatMap((entry, k) => {
      if (!isObject(entry)) return [];
      const at = `${path}[${k}]`;
      return [
        {
          key: withPlainReferences(textAt(entry.name, `${at}.name`)),
          value: withPlainReferences(textAt(entry.value, `${at}.value`)),
          active: !isTrue(entry.disabled),
        },
      ];
    });
  }

  private auth(value: unknown, path: string, place: string): ReadAuth {
    const block = objectAt(value, path);
    const type = block ? textAt(block.type, `${path}.type`) : "";
    if (!block || type === "" || type === "inherit") return { auth: { type: "inherit" } };
    if (type === "none") return { auth: { type: "none" } };
    const text = (field: string) => withPlainReferences(looseText(block[field]));
    if (isTrue(block.disabled)) {
      this.losses.add("authorization that was switched off", place);
      return unsupportedAuth(`${LABELS[type] ?? type} (switched off)`, "Insomnia");
    }
    switch (type) {
      case "bearer":
        if (!["", "bearer"].includes(text("prefix").trim().toLowerCase()))
          this.losses.add('bearer token prefixes other than "Bearer"', place);
        return { auth: { type: "bearer", token: text("token") } };
      case "basic":
        return { auth: { type: "basic", username: text("username"), password: text("password") } };
      case "apikey":
        return {
          auth: {
            type: "apikey",
            key: text("key"),
            value: text("value"),
            in: block.addTo === "queryParams" ? "query" : "header",
          },
        };
      default: {
        const label = LABELS[type] ?? type;
        this.losses.add(`${label} authorization`, place);
        return unsupportedAuth(label, "Insomnia");
      }
    }
  }

  private request(resource: Resource, place: string): RequestDocument {
    const data = resource.data;
    const path = resource.path;
    const method = (looseText(data.method).trim() || "GET").toUpperCase();
    const { url, params } = urlWithQueryRows(
      withPlainReferences(textAt(data.url, `${path}.url`).trim()),
      this.rows(data.parameters, `${path}.parameters`),
    );
    const request = newRequest(looseText(data.name) || nameFromUrl(method, url), method, url);
    request.params = params;
    request.headers = this.rows(data.headers, `${path}.headers`);
    const auth = this.auth(data.authentication, `${path}.authentication`, place);
    request.auth = auth.auth;
    if (auth.note) request.headers.push(auth.note);
    this.body(request, objectAt(data.body, `${path}.body`) ?? {}, `${path}.body`, place);
    this.scripts(data, place);
    return request;
  }

  private body(request: RequestDocument, body: JsonObject, path: string, place: string): void {
    const media = looseText(body.mimeType).split(";")[0].trim().toLowerCase();
    const text = withPlainReferences(textAt(body.text, `${path}.text`));
    if (media === "application/x-www-form-urlencoded" || media === "multipart/form-data") {
      const list = listAt(body.params, `${path}.params`);
      const files = list.filter((row) => isObject(row) && row.type === "file");
      this.losses.add("form-data file fields", place, files.length);
      request.body_type = media === "multipart/form-data" ? "form-data" : "x-www-form-urlencoded";
      request.formFields = this.rows(
        list.filter((row) => !files.includes(row)),
        `${path}.params`,
      );
      return;
    }
    if (media === "application/octet-stream" || (body.fileName !== undefined && text === "")) {
      if (looseText(body.fileName) !== "" || media === "application/octet-stream")
        this.losses.add("binary file bodies", place);
      return;
    }
    if (media === "application/graphql") {
      this.losses.add("GraphQL bodies (brought over as JSON bodies of query and variables)", place);
      request.body_type = "json";
      request.body = text;
      return;
    }
    if (text === "" && media === "") return;
    request.body_type = /^application\/(.+\+)?json$/.test(media) ? "json" : "raw";
    request.body = text;
  }
}

export function readInsomniaExport(tree: JsonObject, losses: LossLog): ProjectDocument[] {
  const format = tree.__export_format;
  if (format !== 4 && format !== "4")
    throw new ImportError(
      `This Insomnia export is format ${looseText(format) || "(none given)"}; Ostrelan reads format 4, which Insomnia writes as "Insomnia v4 (JSON or YAML)".`,
    );
  const resources: Resource[] = listAt(tree.resources, "resources").map((data, index) => {
    const path = `resources[${index}]`;
    if (!isObject(data)) throw wrongType(path, "an object", data);
    return { data, path, index };
  });
  const reader = new InsomniaReader(resources, losses);
  const workspaces = resources.filter((r) => r.data._type === "workspace");
  if (workspaces.length > 0) return workspaces.map((w) => reader.project(w.data, looseText(w.data._id)));
  // An export of part of a workspace: its top items name a parent that is not in the file.
  const ids = new Set(resources.map((r) => looseText(r.data._id)));
  const roots = new Set(resources.map((r) => looseText(r.data.parentId)).filter((id) => !ids.has(id)));
  const projects: ProjectDocument[] = [];
  for (const root of roots) {
    const doc = reader.project({ name: "Insomnia import" }, root);
    if (doc.items.length > 0 || doc.variables.length > 0 || doc.environments.length > 0) projects.push(doc);
  }
  return projects;
}
