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
import { newRequest } from "../../../ui/core/transfer/documentParts";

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

export const on = (key: string, value: string) => ({ key, value, active: true });
export const off = (key: string, value: string) => ({ key, value, active: false });

export function request(name: string, fields: Partial<RequestDocument>): RequestDocument {
  return { ...newRequest(name, "GET", "{{base}}/items"), ...fields };
}

/** A project with a part of every kind: nested folders with settings, every auth and body type,
 * switched-off rows, environments and secrets. */
export function richProject(): ProjectDocument {
  return {
    name: "Shop API",
    description: "Orders, users and the rest.\nSecond line.",
    variables: [
      { key: "base", value: "https://shop.test/v1", enabled: true },
      { key: "unused", value: "x", enabled: false },
      { key: "apiSecret", value: "s3cr3t", enabled: true, secret: true },
    ],
    environments: [
      { name: "Staging", variables: [{ key: "base", value: "https://staging.shop.test", enabled: true }] },
      {
        name: "Production",
        variables: [
          { key: "token", value: "live-token", enabled: true, secret: true },
          { key: "region", value: "eu", enabled: false },
        ],
      },
    ],
    items: [
      {
        kind: "folder",
        name: "Orders",
        headers: [on("X-Tenant", "{{tenant}}"), off("X-Debug", "1")],
        variables: [{ key: "tenant", value: "acme", enabled: true }],
        auth: { type: "bearer", token: "{{token}}" },
        items: [
          request("List orders", {
            url: "{{base}}/orders?page=1&sort=date%20desc",
            params: [on("page", "1"), off("status", "open"), on("sort", "date desc")],
            headers: [on("Accept", "application/json")],
            inheritedHeadersOff: ["x-tenant"],
          }),
          {
            kind: "folder",
            name: "Lines",
            headers: [],
            variables: [{ key: "pin", value: "0000", enabled: true, secret: true }],
            auth: { type: "none" },
            items: [
              request("Add line", {
                method: "POST",
                url: "{{base}}/orders/{{orderId}}/lines",
                auth: { type: "inherit" },
                body_type: "json",
                body: '{\n  "sku": "A-1",\n  "qty": 2\n}',
                headers: [on("Content-Type", "application/json")],
              }),
            ],
          },
        ],
      },
      request("Upload note", {
        method: "PUT",
        url: "https://files.test:8443/notes",
        auth: { type: "basic", username: "{{user}}", password: "{{password}}" },
        body_type: "raw",
        body: "plain text\nwith two lines",
      }),
      request("Search", {
        method: "POST",
        url: "https://search.test/q",
        auth: { type: "apikey", key: "api_key", value: "{{apiSecret}}", in: "query" },
        body_type: "x-www-form-urlencoded",
        formFields: [on("q", "red shoes"), off("limit", "10")],
      }),
      request("Profile picture", {
        method: "PATCH",
        url: "https://users.test/me",
        auth: { type: "apikey", key: "X-Api-Key", value: "{{apiSecret}}", in: "header" },
        body_type: "form-data",
        formFields: [on("caption", "me"), off("crop", "true")],
      }),
      request("Upload backup", {
        method: "POST",
        url: "https://files.test:8443/backups",
        auth: { type: "none" },
        body_type: "file",
        body: "/home/zoë/backups/shop 2026-12-01.tar.gz",
      }),
      request("Ping", {
        method: "HEAD",
        url: "https://status.test/",
        auth: { type: "none" },
        body: "kept beside none",
      }),
      { kind: "folder", name: "Empty", headers: [], variables: [], auth: { type: "inherit" }, items: [] },
    ],
  };
}

/** The project as it is once secrets are left out: every secret value empty. */
export function withoutSecrets(doc: ProjectDocument): ProjectDocument {
  const clone = structuredClone(doc);
  const blank = (rows: ProjectDocument["variables"]) => rows.forEach((row) => row.secret && (row.value = ""));
  blank(clone.variables);
  clone.environments.forEach((env) => blank(env.variables));
  const visit = (items: ItemDocument[]) =>
    items.forEach((item) => {
      if (item.kind === "folder") {
        blank(item.variables);
        visit(item.items);
      }
    });
  visit(clone.items);
  return clone;
}
