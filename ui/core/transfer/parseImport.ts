// The import entry point: files in, projects out, with the format named for the preview and a
// list of what was not brought over. The format is read from each file's content, never from
// its name. Several files may be chosen together: Postman environment files chosen with one
// Postman collection become that project's environments; chosen without one (or with several
// collections, when it is not clear whose they are), each becomes a project of its own name that
// holds it. Nothing here runs what a file contains (scripts stay text) or reaches the network.

import { findTemplateTokens, isDynamicName } from "../variables/templateTokens";
import { isKnownDynamicName } from "../variables/sendContext";
import { readCurlFile, isCurlFile } from "./curlFileImport";
import { decodeText } from "./decodeText";
import { isObject } from "./fieldReaders";
import { isHar, readHar } from "./harImport";
import { ImportError, LossLog, type Loss } from "./importErrors";
import { isInsomniaExport, isInsomniaV5, readInsomniaExport } from "./insomniaImport";
import { openApiFormatName, readOpenApi } from "./openApiImport";
import { isOstrelanFile, OSTRELAN_FORMAT_NAME, readOstrelanFile } from "./ostrelanFormat";
import {
  isPostmanEnvironment,
  POSTMAN_ENVIRONMENT_FORMAT,
  postmanCollectionOf,
  postmanFormatName,
  readPostmanCollection,
  readPostmanEnvironment,
} from "./postmanImport";
import { walkItems, type EnvironmentDocument, type ProjectDocument } from "./projectDocument";
import { checkSize, parseTree } from "./readTree";

export interface ImportFile {
  name: string;
  bytes: Uint8Array;
}

export interface ImportResult {
  /** Shown to the user, e.g. "Postman Collection v2.1" or "Postman Collection v2.1 + Postman environment". */
  format: string;
  projects: ProjectDocument[];
  notBrought: Loss[];
}

type ReadFile =
  | { kind: "projects"; format: string; projects: ProjectDocument[]; postman?: boolean }
  | { kind: "environment"; format: string; environment: EnvironmentDocument };

const NOT_A_FORMAT =
  "This file is not a format Ostrelan can import: {name} is {what}, and not an Ostrelan project, a Postman collection or environment, an Insomnia v4 export, an OpenAPI or Swagger description, a HAR capture or a list of curl commands.";

function describe(tree: unknown): string {
  if (Array.isArray(tree)) return "a list";
  if (isObject(tree)) return "an object of other fields";
  if (typeof tree === "string") return "plain text";
  return "a single value";
}

/** "orders.har" → "orders". */
function stem(name: string): string {
  const base = name.split(/[\\/]/).pop() ?? name;
  const dot = base.indexOf(".");
  return dot > 0 ? base.slice(0, dot) : base || "Imported requests";
}

function readFile(file: ImportFile, losses: LossLog): ReadFile {
  checkSize(file.name, file.bytes.length);
  const text = decodeText(file.bytes, file.name);
  if (text.trim() === "") throw new ImportError(`${file.name} is empty: there is nothing to import.`);
  if (isCurlFile(text))
    return { kind: "projects", format: "cURL commands", projects: [readCurlFile(text, stem(file.name), losses)] };
  const tree = parseTree(text, file.name);
  if (isOstrelanFile(tree))
    return { kind: "projects", format: OSTRELAN_FORMAT_NAME, projects: [readOstrelanFile(tree)] };
  if (isInsomniaV5(tree))
    throw new ImportError(
      'This is an Insomnia v5 file, which Ostrelan does not read yet: in Insomnia, export the collection as "Insomnia v4 (JSON)" and import that.',
    );
  if (isInsomniaExport(tree)) {
    const projects = readInsomniaExport(tree, losses);
    reportTemplateTags(projects, losses);
    return { kind: "projects", format: "Insomnia v4 export", projects };
  }
  const openApi = openApiFormatName(tree);
  if (openApi !== null && isObject(tree))
    return { kind: "projects", format: openApi, projects: [readOpenApi(tree, losses)] };
  if (isHar(tree)) {
    const version = typeof tree.log.version === "string" && tree.log.version !== "" ? tree.log.version : "1.2";
    return { kind: "projects", format: `HAR ${version}`, projects: [readHar(tree, stem(file.name), losses)] };
  }
  if (isPostmanEnvironment(tree))
    return {
      kind: "environment",
      format: POSTMAN_ENVIRONMENT_FORMAT,
      environment: readPostmanEnvironment(tree, losses),
    };
  const collection = postmanCollectionOf(tree);
  if (collection) {
    const format = postmanFormatName(collection);
    return { kind: "projects", format, projects: [readPostmanCollection(collection, losses)], postman: true };
  }
  throw new ImportError(NOT_A_FORMAT.replace("{name}", file.name).replace("{what}", describe(tree)));
}

/** Every text of a project that may hold a template, with the place it is in. */
function* texts(doc: ProjectDocument): Generator<[string, string]> {
  for (const row of doc.variables) yield [row.value, "base variables"];
  for (const env of doc.environments) for (const row of env.variables) yield [row.value, `environment ${env.name}`];
  for (const { item, place } of walkItems(doc.items)) {
    const auth = item.auth;
    if (auth.type === "bearer") yield [auth.token, place];
    if (auth.type === "basic") yield [`${auth.username} ${auth.password}`, place];
    if (auth.type === "apikey") yield [`${auth.key} ${auth.value}`, place];
    for (const row of item.headers) yield [`${row.key} ${row.value}`, place];
    if (item.kind === "folder") for (const row of item.variables) yield [row.value, place];
    else {
      yield [item.url, place];
      yield [item.body, place];
      for (const row of item.formFields) yield [`${row.key} ${row.value}`, place];
      for (const row of item.params) if (!row.active) yield [`${row.key} ${row.value}`, place];
    }
  }
}

function reportTemplateTags(projects: ProjectDocument[], losses: LossLog): void {
  for (const doc of projects)
    for (const [text, place] of texts(doc)) {
      const tags = text.match(/\{%[\s\S]*?%\}/g);
      if (tags) losses.add("Insomnia template tags {% … %} (kept as text; they are not run)", place, tags.length);
    }
}

// The dynamic values this program computes ({{$uuid}}, {{$guid}}, {{$timestamp}}, …) are sent as
// meant; others (Postman's {{$randomEmail}} and the like) would be sent as typed, so are named.
function reportUnknownDynamicValues(projects: ProjectDocument[], losses: LossLog): void {
  const found: Array<{ name: string; place: string }> = [];
  for (const doc of projects)
    for (const [text, place] of texts(doc))
      for (const token of text.includes("{{$") ? findTemplateTokens(text) : [])
        if (isDynamicName(token.name) && !isKnownDynamicName(token.name)) found.push({ name: token.name, place });
  const shown = [...new Set(found.map((entry) => `{{${entry.name}}}`))].slice(0, 3).join(", ");
  for (const { place } of found) losses.add(`dynamic values Ostrelan does not compute, such as ${shown}`, place);
}

export function parseImport(files: readonly ImportFile[]): ImportResult {
  if (files.length === 0) throw new ImportError("No file was chosen to import.");
  const losses = new LossLog();
  const read: ReadFile[] = files.map((file) => {
    try {
      return readFile(file, losses);
    } catch (error) {
      // Among several files, say which one, unless the message already does.
      if (error instanceof ImportError)
        throw files.length > 1 && !error.message.includes(file.name)
          ? new ImportError(`${file.name}: ${error.message}`)
          : error;
      // A reader met a shape it did not expect: said as what it is, never as a crash.
      const reason =
        error instanceof RangeError
          ? "it is nested too deeply"
          : error instanceof Error
            ? error.message
            : String(error);
      throw new ImportError(`${file.name} could not be read: ${reason}.`);
    }
  });
  const projects: ProjectDocument[] = [];
  const collections = read.filter((r) => r.kind === "projects" && r.postman);
  for (const entry of read) if (entry.kind === "projects") projects.push(...entry.projects);
  for (const entry of read) {
    if (entry.kind !== "environment") continue;
    if (collections.length === 1 && collections[0].kind === "projects")
      collections[0].projects[0].environments.push(entry.environment);
    else
      projects.push({
        name: entry.environment.name,
        description: "",
        variables: [],
        environments: [entry.environment],
        items: [],
      });
  }
  reportUnknownDynamicValues(projects, losses);
  const formats = [...new Set(read.map((entry) => entry.format))];
  return { format: formats.join(" + "), projects, notBrought: losses.list() };
}
