// Helpers of the import and export tests: files made in memory, and the folders and requests
// of a project document found by name.

import {
  parseImport,
  type FolderDocument,
  type ImportFile,
  type ImportResult,
  type ItemDocument,
  type ProjectDocument,
  type RequestDocument,
} from "../../../ui/core";

/** A file of the given text, or of the value written as JSON. */
export function fileOf(name: string, content: unknown): ImportFile {
  const text = typeof content === "string" ? content : JSON.stringify(content);
  return { name, bytes: new TextEncoder().encode(text) };
}

export function importOne(name: string, content: unknown): ImportResult {
  return parseImport([fileOf(name, content)]);
}

/** The one project an import gave. */
export function onlyProject(result: ImportResult): ProjectDocument {
  expect(result.projects).toHaveLength(1);
  return result.projects[0];
}

function allItems(items: readonly ItemDocument[]): ItemDocument[] {
  return items.flatMap((item) => (item.kind === "folder" ? [item, ...allItems(item.items)] : [item]));
}

export function requestNamed(doc: ProjectDocument, name: string): RequestDocument {
  const found = allItems(doc.items).find((item) => item.kind === "request" && item.name === name);
  if (!found || found.kind !== "request") throw new Error(`no request named ${name}`);
  return found;
}

export function folderNamed(doc: ProjectDocument, name: string): FolderDocument {
  const found = allItems(doc.items).find((item) => item.kind === "folder" && item.name === name);
  if (!found || found.kind !== "folder") throw new Error(`no folder named ${name}`);
  return found;
}

/** The kinds of what was not brought over, as the preview lists them. */
export function lossKinds(result: ImportResult): string[] {
  return result.notBrought.map((loss) => loss.what);
}

/** The message of the ImportError an import throws. */
export function importFailure(files: ImportFile[]): string {
  try {
    parseImport(files);
  } catch (error) {
    expect((error as Error).name).toBe("ImportError");
    return (error as Error).message;
  }
  throw new Error("the import did not fail");
}
