// @vitest-environment node
// Export and import again: a rich project comes back part for part from Ostrelan's own file, and
// from the Postman files with everything Postman can hold. Secrets never leave: they are written
// empty and named in the notices, with the places where credentials are typed in literally.

import { describe, expect, it } from "vitest";
import {
  exportNotices,
  exportOstrelan,
  exportPostman,
  parseImport,
  type ItemDocument,
  type ProjectDocument,
  type RequestDocument,
} from "../../ui/core";
import { fileOf, importFailure, off, on, request, richProject, withoutSecrets } from "./support/transfer";

/** What Postman can hold of it: folders have no headers, so nothing can be switched off either. */
function postmanShape(doc: ProjectDocument): ProjectDocument {
  const clone = structuredClone(doc);
  const visit = (items: ItemDocument[]) =>
    items.forEach((item) => {
      if (item.kind === "folder") {
        item.headers = [];
        visit(item.items);
      } else item.inheritedHeadersOff = [];
    });
  visit(clone.items);
  return clone;
}

describe("Ostrelan's own file", () => {
  it("brings every part of a project back, with secrets left empty", () => {
    const text = exportOstrelan(richProject());
    const result = parseImport([fileOf("shop.ostrelan.json", text)]);
    expect(result.format).toBe("Ostrelan project");
    expect(result.projects).toEqual([withoutSecrets(richProject())]);
    expect(result.notBrought).toEqual([]);
    expect(text).not.toMatch(/s3cr3t|live-token|0000/);
  });

  it("is written in one order with two spaces and a final newline, whatever order the objects had", () => {
    const doc = richProject();
    const reordered = JSON.parse(
      JSON.stringify(doc, (_key, value: unknown) =>
        value && typeof value === "object" && !Array.isArray(value)
          ? Object.fromEntries(Object.entries(value).reverse())
          : value,
      ),
    ) as ProjectDocument;
    const text = exportOstrelan(doc);
    expect(exportOstrelan(reordered)).toBe(text);
    expect(
      text.startsWith('{\n  "format": "ostrelan-project",\n  "version": 1,\n  "project": {\n    "name": "Shop API",'),
    ).toBe(true);
    expect(text.endsWith("}\n")).toBe(true);
  });

  const valid = () =>
    JSON.parse(exportOstrelan(richProject())) as { version: number; project: Record<string, unknown> };
  it.each<[string, (file: ReturnType<typeof valid>) => void, string]>([
    [
      "a newer version",
      (file) => (file.version = 2),
      "This project was exported by a newer Ostrelan (file version 2); this Ostrelan reads version 1. Update Ostrelan to import it.",
    ],
    [
      "no version",
      (file) => delete (file as Partial<typeof file>).version,
      "The field version should be a whole number from 1 up, but it is missing.",
    ],
    [
      "a name that is a number",
      (file) => (file.project.name = 5),
      "The field project.name should be text, but it is a number.",
    ],
    [
      "a row switch that is text",
      (file) => ((file.project.items as Array<{ headers: Array<{ active: unknown }> }>)[0].headers[1].active = "false"),
      "The field project.items[0].headers[1].active should be true or false, but it is text.",
    ],
    [
      "an unknown body type",
      (file) => ((file.project.items as Array<{ items: Array<{ body_type: unknown }> }>)[0].items[0].body_type = "xml"),
      'The field project.items[0].items[0].body_type should be one of none, json, form-data, x-www-form-urlencoded, raw, file, but it is "xml".',
    ],
    [
      "an auth without its fields",
      (file) => ((file.project.items as Array<{ auth: unknown }>)[1].auth = { type: "basic", username: "u" }),
      "The field project.items[1].auth.password should be text, but it is missing.",
    ],
    [
      "items that are not a list",
      (file) => (file.project.items = {}),
      "The field project.items should be a list, but it is an object.",
    ],
  ])("refuses %s, naming the field", (_what, spoil, message) => {
    const file = valid();
    spoil(file);
    expect(importFailure([fileOf("p.json", file)])).toBe(message);
  });
});

describe("Postman files", () => {
  it("bring back everything Postman can hold, environments included", () => {
    const exported = exportPostman(richProject());
    const files = [
      fileOf("shop.postman_collection.json", exported.collection),
      ...exported.environments.map((env) => fileOf(`${env.name}.postman_environment.json`, env.text)),
    ];
    const result = parseImport(files);
    expect(result.format).toBe("Postman Collection v2.1 + Postman environment");
    expect(result.projects).toEqual([postmanShape(withoutSecrets(richProject()))]);
    expect(result.notBrought).toEqual([]);
  });

  it("write a v2.1 collection without secrets, and say what they could not hold", () => {
    const exported = exportPostman(richProject());
    const collection = JSON.parse(exported.collection) as {
      info: Record<string, string>;
      variable: unknown[];
      item: unknown[];
    };
    expect(collection.info).toEqual({
      name: "Shop API",
      description: "Orders, users and the rest.\nSecond line.",
      schema: "https://schema.getpostman.com/json/collection/v2.1.0/collection.json",
    });
    expect(collection.variable).toContainEqual({ key: "apiSecret", value: "", type: "secret" });
    // Postman reads `raw`; the parts are there for tools that read those instead.
    expect(collection.item[1]).toMatchObject({
      name: "Upload note",
      request: {
        method: "PUT",
        url: {
          raw: "https://files.test:8443/notes",
          protocol: "https",
          host: ["files", "test"],
          port: "8443",
          path: ["notes"],
        },
        auth: { type: "basic" },
        body: { mode: "raw", raw: "plain text\nwith two lines", options: { raw: { language: "text" } } },
      },
    });
    expect(exported.environments.map((env) => JSON.parse(env.text))).toContainEqual({
      name: "Production",
      values: [
        { key: "token", value: "", type: "secret", enabled: true },
        { key: "region", value: "eu", type: "default", enabled: false },
      ],
      _postman_variable_scope: "environment",
    });
    expect(`${exported.collection}${exported.environments.map((env) => env.text).join("")}`).not.toMatch(
      /s3cr3t|live-token|0000/,
    );
    expect(exported.leftOut).toEqual([
      { what: "folder headers (Postman folders have no headers)", count: 1, examples: ["Orders"] },
      {
        what: "folder variables (written in the file, where Ostrelan reads them back, but Postman itself does not use them)",
        count: 2,
        examples: ["Orders", "Orders / Lines"],
      },
      { what: "switched-off folder headers of requests", count: 1, examples: ["Orders / List orders"] },
    ]);
  });
});

describe("export notices", () => {
  it("name each secret left out with its scope", () => {
    expect(exportNotices(richProject()).secretsLeftOut).toEqual([
      "apiSecret (base variables)",
      "token (environment Production)",
      "pin (folder Orders / Lines)",
    ]);
  });

  it.each<[string, Partial<RequestDocument>, string[]]>([
    ["a bearer token typed in", { auth: { type: "bearer", token: "eyJhbGci" } }, ["R (bearer token)"]],
    ["a bearer token from a variable", { auth: { type: "bearer", token: "{{token}}" } }, []],
    [
      "a basic password typed in",
      { auth: { type: "basic", username: "me", password: "hunter2" } },
      ["R (basic password)"],
    ],
    ["a basic user name alone", { auth: { type: "basic", username: "me", password: "" } }, []],
    ["an API key typed in", { auth: { type: "apikey", key: "k", value: "abc", in: "query" } }, ["R (API key)"]],
    [
      "an Authorization header typed in",
      { headers: [on("Authorization", "Bearer abc")] },
      ["R (Authorization header)"],
    ],
    ["an Authorization header with a variable", { headers: [on("Authorization", "Bearer {{token}}")] }, []],
    ["a Cookie header, even switched off", { headers: [off("Cookie", "sid=1")] }, ["R (Cookie header)"]],
    [
      "an API-key-looking header",
      { headers: [on("X-API-Key", "k1"), on("X-Session-Token", "t")] },
      ["R (X-API-Key header)", "R (X-Session-Token header)"],
    ],
    [
      "credentials in the query",
      { params: [on("api_key", "abc"), off("access_token", "t"), on("page", "2"), on("key", "{{key}}")] },
      ["R (api_key query parameter)", "R (access_token query parameter)"],
    ],
    ["an ordinary header", { headers: [on("Accept", "text/html")] }, []],
    [
      "an import's note about auth",
      { headers: [off("Authorization", "<Postman OAuth 2.0 authorization: not imported>")] },
      [],
    ],
  ])("find %s", (_what, fields, expected) => {
    const doc: ProjectDocument = {
      name: "P",
      description: "",
      variables: [],
      environments: [],
      items: [request("R", fields)],
    };
    expect(exportNotices(doc).literalCredentials).toEqual(expected);
  });

  it("look into folders too", () => {
    const doc = richProject();
    (doc.items[0] as { auth: unknown }).auth = { type: "bearer", token: "literal" };
    expect(exportNotices(doc).literalCredentials).toEqual(["Orders (bearer token)"]);
  });
});
