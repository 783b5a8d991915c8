// OpenAPI 3.0 / 3.1 and Swagger 2.0 descriptions (JSON or YAML) read into a project of example
// requests:
// - the first server, its variables at their defaults, is the base variable `baseUrl`, and every
//   URL starts "{{baseUrl}}"; a description without servers gets the first server a path or an
//   operation names, and one without any gets no baseUrl (reported: the user sets it);
// - an operation with a server of its own has that server's address written into its URL;
// - path parameters "{id}" become "{{id}}" and base variables with their example (or "");
//   query and header parameters are rows, switched on only where required;
// - the first tag is the folder; operations without tags stay at the top level;
// - the body is the description's example, or one built from the schema;
// - HTTP bearer, HTTP basic and API keys become auth that reads `{{token}}`, `{{username}}` and
//   `{{password}}`, or `{{apiKey}}` (empty secret base variables); OAuth 2.0 and OpenID Connect
//   become a note and are reported.

import type { KeyValueRow } from "../requests/keyValueRows";
import type { VariableRow } from "../variables/variableScopes";
import { isVariableName } from "../variables/templateTokens";
import { isJsonMedia, newFolder, newRequest, unsupportedAuth, urlWithQueryRows, type ReadAuth } from "./documentParts";
import { isObject, listAt, looseText, objectAt, type JsonObject } from "./fieldReaders";
import { ImportError, type LossLog } from "./importErrors";
import { exampleText, givenExample, schemaExample } from "./openApiExamples";
import { RefResolver } from "./openApiRefs";
import type { FolderDocument, ItemDocument, ProjectDocument, RequestDocument } from "./projectDocument";

const METHODS = ["get", "put", "post", "delete", "options", "head", "patch", "trace"];
const TOP = "the description";

/** "OpenAPI 3.1.0" or "Swagger 2.0" for a description, or null when the tree is not one. */
export function openApiFormatName(tree: unknown): string | null {
  if (!isObject(tree)) return null;
  if (tree.swagger !== undefined) {
    const version = looseText(tree.swagger);
    if (version !== "2.0")
      throw new ImportError(`This is a Swagger ${version} description; Ostrelan reads Swagger 2.0 and OpenAPI 3.`);
    return "Swagger 2.0";
  }
  if (tree.openapi !== undefined) {
    const version = looseText(tree.openapi);
    if (!/^3\.\d+/.test(version))
      throw new ImportError(
        `This is an OpenAPI ${version} description; Ostrelan reads OpenAPI 3.0 and 3.1, and Swagger 2.0.`,
      );
    return `OpenAPI ${version}`;
  }
  return null;
}

function variableName(name: string): string {
  if (isVariableName(name)) return name;
  const cleaned = name.replace(/[^A-Za-z0-9_.-]/g, "_");
  return /^[A-Za-z_]/.test(cleaned) ? cleaned : `_${cleaned}`;
}

function serverUrl(server: unknown, refs: RefResolver): string | null {
  const fields = refs.object(server);
  if (!fields || typeof fields.url !== "string") return null;
  const variables = isObject(fields.variables) ? fields.variables : {};
  return fields.url
    .replace(/\{([^}]+)\}/g, (_whole, name: string) => {
      const variable = variables[name];
      // A variable without a default is left for the user to fill in, as a variable of ours.
      return isObject(variable) && variable.default !== undefined
        ? looseText(variable.default)
        : `{{${variableName(name)}}}`;
    })
    .replace(/\/+$/, "");
}

class OpenApiReader {
  private readonly refs: RefResolver;
  private readonly v2: boolean;
  readonly variables: VariableRow[] = [];
  private readonly items: ItemDocument[] = [];
  private readonly folders = new Map<string, FolderDocument>();
  private base: string | null = null;
  private prefix = "{{baseUrl}}";

  constructor(
    private readonly tree: JsonObject,
    private readonly losses: LossLog,
  ) {
    this.refs = new RefResolver(tree);
    this.v2 = tree.swagger !== undefined;
  }

  private define(key: string, value: string, secret = false): void {
    if (this.variables.some((row) => row.key === key)) return;
    const row: VariableRow = { key, value, enabled: true };
    if (secret) row.secret = true;
    this.variables.push(row);
  }

  private firstServer(): string | null {
    if (this.v2) {
      const host = looseText(this.tree.host);
      const basePath = looseText(this.tree.basePath).replace(/\/+$/, "");
      if (host === "") {
        this.prefix = `{{baseUrl}}${basePath}`;
        return null;
      }
      const schemes = listAt(this.tree.schemes, "schemes");
      return `${schemes.length > 0 ? looseText(schemes[0]) : "https"}://${host}${basePath}`;
    }
    const top = listAt(this.tree.servers, "servers")[0];
    if (top !== undefined) return serverUrl(top, this.refs);
    // Some descriptions name their servers on each path or operation only.
    for (const pathItem of Object.values(objectAt(this.tree.paths, "paths") ?? {})) {
      const item = this.refs.object(pathItem);
      const own = item?.servers ?? METHODS.map((m) => this.refs.object(item?.[m])?.servers).find(Array.isArray);
      if (Array.isArray(own) && own.length > 0) return serverUrl(own[0], this.refs);
    }
    return null;
  }

  read(): ProjectDocument {
    const info = objectAt(this.tree.info, "info") ?? {};
    this.base = this.firstServer();
    if (this.base !== null) {
      this.define("baseUrl", this.base);
      if (this.base.startsWith("/"))
        this.losses.add(
          "a server address relative to where the description was published (complete the baseUrl variable)",
          TOP,
        );
    } else this.losses.add("a server address (the description names none: set a baseUrl variable)", TOP);

    const paths = objectAt(this.tree.paths, "paths") ?? {};
    for (const [path, pathValue] of Object.entries(paths)) {
      const pathItem = this.refs.object(pathValue);
      if (!pathItem) continue;
      for (const method of Object.keys(pathItem)) {
        if (!METHODS.includes(method)) continue;
        const operation = this.refs.object(pathItem[method]);
        if (operation) this.operation(path, method, pathItem, operation);
      }
    }
    const webhooks = objectAt(this.tree.webhooks, "webhooks");
    if (webhooks)
      this.losses.add("webhooks (requests the API sends, not ones to send)", TOP, Object.keys(webhooks).length);
    if (this.refs.external > 0) this.losses.add("references to other files ($ref)", TOP, this.refs.external);
    return {
      name: looseText(info.title) || "API",
      description: looseText(info.description),
      variables: this.variables,
      environments: [],
      items: this.items,
    };
  }

  private place(folder: FolderDocument | undefined, name: string): string {
    return folder ? `${folder.name} / ${name}` : name;
  }

  private operation(path: string, method: string, pathItem: JsonObject, operation: JsonObject): void {
    const upper = method.toUpperCase();
    const name = looseText(operation.summary).trim() || looseText(operation.operationId) || `${upper} ${path}`;
    const tag = listAt(operation.tags, "tags").map(looseText)[0];
    let folder: FolderDocument | undefined;
    if (tag !== undefined && tag !== "") {
      folder = this.folders.get(tag);
      if (!folder) {
        folder = newFolder(tag);
        this.folders.set(tag, folder);
        this.items.push(folder);
      }
    }
    const place = this.place(folder, name);

    // Parameters of the path, then the operation's, which win for the same name and place.
    const parameters = new Map<string, JsonObject>();
    for (const list of [pathItem.parameters, operation.parameters])
      for (const entry of Array.isArray(list) ? list : []) {
        const parameter = this.refs.object(entry);
        if (parameter) parameters.set(`${looseText(parameter.in)}:${looseText(parameter.name)}`, parameter);
      }

    let prefix = this.prefix;
    const own = [operation.servers, pathItem.servers].find((s) => Array.isArray(s) && s.length > 0) as
      unknown[] | undefined;
    if (own) {
      const address = serverUrl(own[0], this.refs);
      if (address !== null && address !== this.base) {
        prefix = address;
        this.losses.add("operations with a server of their own (its address is written into the URL)", place);
      }
    }
    const pathText = path.replace(/\{([^}]+)\}/g, (_whole, param: string) => `{{${variableName(param)}}}`);
    const query: KeyValueRow[] = [];
    const headers: KeyValueRow[] = [];
    const formParameters: JsonObject[] = [];
    let bodyParameter: JsonObject | undefined;
    for (const parameter of parameters.values()) {
      const key = looseText(parameter.name);
      const value = exampleText(this.parameterExample(parameter));
      const active = parameter.required === true;
      switch (parameter.in) {
        case "path":
          this.define(variableName(key), value);
          break;
        case "query":
          query.push({ key, value, active });
          break;
        case "header":
          if (!["accept", "content-type", "authorization"].includes(key.toLowerCase()))
            headers.push({ key, value, active });
          break;
        case "cookie":
          this.losses.add("cookie parameters", place);
          break;
        case "body":
          bodyParameter = parameter;
          break;
        case "formData":
          formParameters.push(parameter);
          break;
      }
    }
    const { url, params } = urlWithQueryRows(prefix + pathText, query);
    const request = newRequest(name, upper, url);
    request.params = params;
    request.headers = headers;
    if (this.v2) this.swaggerBody(request, operation, bodyParameter, formParameters, place);
    else this.body(request, this.refs.object(operation.requestBody), `paths.${path}.${method}.requestBody`, place);
    const auth = this.security(operation.security ?? this.tree.security, place);
    request.auth = auth.auth;
    if (auth.note) request.headers.push(auth.note);
    if (isObject(operation.callbacks)) this.losses.add("callbacks", place, Object.keys(operation.callbacks).length);
    (folder ? folder.items : this.items).push(request);
  }

  private parameterExample(parameter: JsonObject): unknown {
    const given = givenExample(parameter, this.refs);
    if (given !== undefined) return given;
    const schema = this.refs.object(parameter.schema) ?? (this.v2 ? parameter : undefined);
    if (!schema) return undefined;
    for (const field of ["example", "default"]) if (schema[field] !== undefined) return schema[field];
    if (Array.isArray(schema.enum) && schema.enum.length > 0) return schema.enum[0];
    return undefined;
  }

  private jsonBody(request: RequestDocument, value: unknown): void {
    request.body_type = "json";
    request.body = value === undefined ? "" : typeof value === "string" ? value : JSON.stringify(value, null, 2);
  }

  private formBody(request: RequestDocument, multipart: boolean, value: unknown, files: string[], place: string): void {
    request.body_type = multipart ? "form-data" : "x-www-form-urlencoded";
    const fields = isObject(value) ? value : {};
    request.formFields = Object.entries(fields)
      .filter(([key]) => !files.includes(key))
      .map(([key, field]) => ({ key, value: exampleText(field), active: true }));
    this.losses.add("form-data file fields", place, files.length);
  }

  private body(request: RequestDocument, requestBody: JsonObject | undefined, where: string, place: string): void {
    const content = objectAt(requestBody?.content, `${where}.content`);
    if (!content) return;
    const types = Object.keys(content);
    const media =
      types.find((t) => isJsonMedia(t.split(";")[0].trim().toLowerCase())) ??
      types.find((t) => t.startsWith("application/x-www-form-urlencoded")) ??
      types.find((t) => t.startsWith("multipart/form-data")) ??
      types.find((t) => /^text\/|xml/.test(t)) ??
      types[0];
    if (media === undefined) return;
    const entry = this.refs.object(content[media]) ?? {};
    const example = () => givenExample(entry, this.refs) ?? schemaExample(entry.schema, this.refs);
    const lower = media.toLowerCase();
    if (isJsonMedia(lower.split(";")[0].trim())) return this.jsonBody(request, example());
    if (lower.startsWith("application/x-www-form-urlencoded") || lower.startsWith("multipart/form-data")) {
      const schema = this.refs.object(entry.schema);
      const properties = isObject(schema?.properties) ? schema.properties : {};
      const files = Object.entries(properties)
        .filter(([, property]) => {
          const resolved = this.refs.object(property);
          const items = this.refs.object(resolved?.items);
          return (
            ["binary", "base64"].includes(looseText(resolved?.format)) ||
            ["binary", "base64"].includes(looseText(items?.format)) ||
            resolved?.contentMediaType !== undefined
          );
        })
        .map(([key]) => key);
      return this.formBody(request, lower.startsWith("multipart"), example(), files, place);
    }
    if (/^text\/|xml/.test(lower)) {
      request.body_type = "raw";
      request.body = exampleText(example());
      request.headers.push({ key: "Content-Type", value: media, active: true });
      return;
    }
    this.losses.add("binary file bodies", place);
  }

  private swaggerBody(
    request: RequestDocument,
    operation: JsonObject,
    bodyParameter: JsonObject | undefined,
    formParameters: JsonObject[],
    place: string,
  ): void {
    const consumes = listAt(operation.consumes ?? this.tree.consumes, "consumes").map((t) =>
      looseText(t).toLowerCase(),
    );
    if (formParameters.length > 0) {
      const files = formParameters.filter((p) => p.type === "file").map((p) => looseText(p.name));
      const value: Record<string, unknown> = {};
      for (const parameter of formParameters) value[looseText(parameter.name)] = this.parameterExample(parameter) ?? "";
      return this.formBody(
        request,
        consumes.some((t) => t.startsWith("multipart/form-data")),
        value,
        files,
        place,
      );
    }
    if (!bodyParameter) return;
    const media = consumes.find((t) => isJsonMedia(t.split(";")[0].trim())) ?? consumes[0] ?? "application/json";
    const schema = this.refs.object(bodyParameter.schema);
    if (isJsonMedia(media.split(";")[0].trim()))
      return this.jsonBody(request, schemaExample(bodyParameter.schema, this.refs));
    if (/^text\/|xml/.test(media)) {
      request.body_type = "raw";
      request.body = exampleText(schema?.example);
      request.headers.push({ key: "Content-Type", value: media, active: true });
      return;
    }
    this.losses.add("binary file bodies", place);
  }

  private security(requirements: unknown, place: string): ReadAuth {
    if (!Array.isArray(requirements)) return { auth: { type: "inherit" } };
    if (requirements.length === 0) return { auth: { type: "none" } };
    const schemes =
      (this.v2
        ? objectAt(this.tree.securityDefinitions, "securityDefinitions")
        : objectAt(objectAt(this.tree.components, "components")?.securitySchemes, "components.securitySchemes")) ?? {};
    let optional = false;
    let unsupported: string | undefined;
    for (const requirement of requirements) {
      if (!isObject(requirement)) continue;
      const names = Object.keys(requirement);
      if (names.length === 0) {
        optional = true;
        continue;
      }
      const scheme = this.refs.object(schemes[names[0]]);
      const read = scheme ? this.scheme(scheme) : undefined;
      if (read) return { auth: read };
      unsupported ??= scheme ? this.label(scheme) : `"${names[0]}"`;
    }
    if (optional || unsupported === undefined) return { auth: { type: "none" } };
    this.losses.add(`${unsupported} authorization`, place);
    return unsupportedAuth(unsupported, "OpenAPI");
  }

  private label(scheme: JsonObject): string {
    const type = looseText(scheme.type);
    if (type === "oauth2") return "OAuth 2.0";
    if (type === "openIdConnect") return "OpenID Connect";
    if (type === "http") return `HTTP ${looseText(scheme.scheme)}`;
    if (type === "apiKey") return "API key in a cookie";
    return type;
  }

  private scheme(scheme: JsonObject): ReadAuth["auth"] | undefined {
    const type = looseText(scheme.type);
    const httpScheme = looseText(scheme.scheme).toLowerCase();
    if ((type === "http" && httpScheme === "basic") || type === "basic") {
      this.define("username", "");
      this.define("password", "", true);
      return { type: "basic", username: "{{username}}", password: "{{password}}" };
    }
    if (type === "http" && httpScheme === "bearer") {
      this.define("token", "", true);
      return { type: "bearer", token: "{{token}}" };
    }
    if (type === "apiKey" && (scheme.in === "header" || scheme.in === "query")) {
      this.define("apiKey", "", true);
      return { type: "apikey", key: looseText(scheme.name), value: "{{apiKey}}", in: scheme.in };
    }
    return undefined;
  }
}

export function readOpenApi(tree: JsonObject, losses: LossLog): ProjectDocument {
  return new OpenApiReader(tree, losses).read();
}
