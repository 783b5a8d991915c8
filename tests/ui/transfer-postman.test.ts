// @vitest-environment node
// Postman collections (v2.0 and v2.1) and environments read into a project: where each part of
// a collection lands, the shapes real exports take, and what is reported as not brought over.

import { describe, expect, it } from "vitest";
import { parseImport, type KeyValueRow, type RequestAuth } from "../../ui/core";
import { fileOf, folderNamed, importOne, lossKinds, onlyProject, requestNamed } from "./support/transfer";

const V21 = "https://schema.getpostman.com/json/collection/v2.1.0/collection.json";
const V20 = "https://schema.getpostman.com/json/collection/v2.0.0/collection.json";
const on = (key: string, value: string): KeyValueRow => ({ key, value, active: true });
const off = (key: string, value: string): KeyValueRow => ({ key, value, active: false });

const collection = (item: unknown[], extra: object = {}) => ({ info: { name: "Shop", schema: V21 }, item, ...extra });
const oneRequest = (request: unknown, extra: object = {}) =>
  onlyProject(importOne("c.json", collection([{ name: "R", request, ...extra }])));

describe("Postman URLs", () => {
  it.each<[string, unknown, string, KeyValueRow[]]>([
    [
      "a plain string",
      "https://api.test/items?a=1&b=two",
      "https://api.test/items?a=1&b=two",
      [on("a", "1"), on("b", "two")],
    ],
    [
      "raw, with a switched-off query row kept as a switched-off param in its place",
      {
        raw: "{{base}}/items?a=1&c=3",
        query: [
          { key: "a", value: "1" },
          { key: "b", value: "2", disabled: true },
          { key: "c", value: "3" },
        ],
      },
      "{{base}}/items?a=1&c=3",
      [on("a", "1"), off("b", "2"), on("c", "3")],
    ],
    [
      "no raw: host and path as lists, port, query and hash",
      {
        protocol: "https",
        host: ["api", "shop", "test"],
        port: "8443",
        path: ["v1", "items"],
        query: [
          { key: "q", value: "x y" },
          { key: "z", value: "0", disabled: true },
          { key: "and", value: "a&b#c" },
        ],
        hash: "top",
      },
      "https://api.shop.test:8443/v1/items?q=x y&and=a%26b%23c#top",
      [on("q", "x y"), off("z", "0"), on("and", "a&b#c")],
    ],
    ["no raw: host and path as text", { host: "{{baseUrl}}", path: "orders/1" }, "{{baseUrl}}/orders/1", []],
    [
      "no raw: about:blank as host and port",
      { host: ["about"], port: "blank", query: [], variable: [] },
      "about:blank",
      [],
    ],
    ["no raw: path parts as objects", { host: ["h"], path: [{ type: "string", value: "a" }, "b"] }, "h/a/b", []],
  ])("%s", (_what, url, expectedUrl, params) => {
    const request = requestNamed(oneRequest({ method: "get", url }), "R");
    expect(request).toMatchObject({ method: "GET", url: expectedUrl, params });
  });

  it("names a request without a name by its method and path", () => {
    const doc = onlyProject(
      importOne("c.json", collection([{ request: { method: "DELETE", url: "https://a.test/x/1?y=2" } }])),
    );
    expect(doc.items[0].name).toBe("DELETE /x/1");
  });

  it("turns :name path segments into {{name}}, their values going to the nearest folder or the base", () => {
    const result = importOne(
      "c.json",
      collection(
        [
          {
            name: "Top",
            request: { url: { raw: "{{base}}/users/:userId", variable: [{ key: "userId", value: "7" }] } },
          },
          {
            name: "Orders",
            item: [
              {
                name: "One",
                request: {
                  url: { raw: "{{base}}/orders/:orderId/lines/:line", variable: [{ key: "orderId", value: "42" }] },
                },
              },
              {
                name: "Two",
                request: { url: { raw: "{{base}}/orders/:orderId", variable: [{ key: "orderId", value: "43" }] } },
              },
            ],
          },
        ],
        { variable: [{ key: "userId", value: "1" }] },
      ),
    );
    const doc = onlyProject(result);
    expect(requestNamed(doc, "One").url).toBe("{{base}}/orders/{{orderId}}/lines/{{line}}");
    // The base already had userId: its value stays, and the other one is reported.
    expect(doc.variables).toEqual([{ key: "userId", value: "1", enabled: true }]);
    expect(folderNamed(doc, "Orders").variables).toEqual([
      { key: "orderId", value: "42", enabled: true },
      { key: "line", value: "", enabled: true },
    ]);
    expect(result.notBrought).toContainEqual({
      what: "path variables given different values in one folder (the first value was kept)",
      count: 2,
      examples: ["the collection", "Orders"],
    });
  });
});

describe("Postman requests", () => {
  it("reads headers as rows, switched off where disabled, and v2.0's header text", () => {
    expect(
      requestNamed(
        oneRequest({
          url: "u",
          header: [
            { key: "A", value: "1" },
            { key: "B", value: "2", disabled: true },
          ],
        }),
        "R",
      ).headers,
    ).toEqual([on("A", "1"), off("B", "2")]);
    expect(requestNamed(oneRequest({ url: "u", header: "A: 1\nB:two\n" }), "R").headers).toEqual([
      on("A", "1"),
      on("B", "two"),
    ]);
  });

  it.each<[string, unknown, object, string | null]>([
    [
      "raw marked JSON",
      { mode: "raw", raw: '{"a":1}', options: { raw: { language: "json" } } },
      { body_type: "json", body: '{"a":1}' },
      null,
    ],
    [
      "raw with a JSON Content-Type and no language",
      { mode: "raw", raw: "[1]" },
      { body_type: "json", body: "[1]" },
      null,
    ],
    [
      "raw text",
      { mode: "raw", raw: "hello", options: { raw: { language: "text" } } },
      { body_type: "raw", body: "hello" },
      null,
    ],
    ["an empty raw body", { mode: "raw", raw: "" }, { body_type: "none", body: "" }, null],
    [
      "a raw body switched off",
      { mode: "raw", raw: "kept", disabled: true },
      { body_type: "none", body: "kept" },
      null,
    ],
    [
      "urlencoded rows",
      {
        mode: "urlencoded",
        urlencoded: [
          { key: "a", value: "1" },
          { key: "b", value: "2", disabled: true },
        ],
      },
      { body_type: "x-www-form-urlencoded", body: "", formFields: [on("a", "1"), off("b", "2")] },
      null,
    ],
    [
      "form-data with a file field",
      {
        mode: "formdata",
        formdata: [
          { key: "t", value: "x", type: "text" },
          { key: "f", src: "/tmp/a.png", type: "file" },
        ],
      },
      { body_type: "form-data", formFields: [on("t", "x")] },
      "form-data file fields",
    ],
    [
      "GraphQL",
      { mode: "graphql", graphql: { query: "{ me { id } }", variables: '{"x": 1}' } },
      { body_type: "json", body: JSON.stringify({ query: "{ me { id } }", variables: { x: 1 } }, null, 2) },
      "GraphQL bodies (brought over as JSON bodies of query and variables)",
    ],
    [
      "a file on this machine",
      { mode: "file", file: { src: "/tmp/x.bin" } },
      { body_type: "file", body: "/tmp/x.bin" },
      null,
    ],
    [
      "a file by a relative path, or kept elsewhere",
      { mode: "file", file: { src: "x.bin" } },
      { body_type: "none", body: "" },
      "binary file bodies",
    ],
    [
      "mode unknown",
      { mode: "unknown", unknown: "?" },
      { body_type: "none" },
      'bodies of a kind Ostrelan does not have ("unknown")',
    ],
  ])("a body: %s", (_what, body, expected, loss) => {
    const result = importOne(
      "c.json",
      collection([
        {
          name: "R",
          request: { method: "POST", url: "u", header: [{ key: "Content-Type", value: "application/json" }], body },
        },
      ]),
    );
    expect(requestNamed(onlyProject(result), "R")).toMatchObject(expected);
    if (loss) expect(result.notBrought).toContainEqual({ what: loss, count: 1, examples: ["R"] });
    else expect(result.notBrought).toEqual([]);
  });

  it.each<[string, unknown, RequestAuth, string | null]>([
    ["absent", undefined, { type: "inherit" }, null],
    ["noauth", { type: "noauth" }, { type: "none" }, null],
    [
      "bearer (v2.1 list)",
      { type: "bearer", bearer: [{ key: "token", value: "{{t}}" }] },
      { type: "bearer", token: "{{t}}" },
      null,
    ],
    ["bearer (v2.0 object)", { type: "bearer", bearer: { token: "abc" } }, { type: "bearer", token: "abc" }, null],
    [
      "basic",
      {
        type: "basic",
        basic: [
          { key: "password", value: "p" },
          { key: "username", value: "u" },
        ],
      },
      { type: "basic", username: "u", password: "p" },
      null,
    ],
    [
      "apikey in the query",
      {
        type: "apikey",
        apikey: [
          { key: "key", value: "k" },
          { key: "value", value: "v" },
          { key: "in", value: "query" },
        ],
      },
      { type: "apikey", key: "k", value: "v", in: "query" },
      null,
    ],
    [
      "apikey without a place",
      { type: "apikey", apikey: { key: "X-Key", value: "v" } },
      { type: "apikey", key: "X-Key", value: "v", in: "header" },
      null,
    ],
    ["oauth2", { type: "oauth2", oauth2: [{ key: "accessToken", value: "secret" }] }, { type: "none" }, "OAuth 2.0"],
    ["digest", { type: "digest" }, { type: "none" }, "Digest"],
    ["awsv4", { type: "awsv4" }, { type: "none" }, "AWS Signature"],
    ["ntlm", { type: "ntlm" }, { type: "none" }, "NTLM"],
    ["akamai", { type: "akamai" }, { type: "none" }, "Akamai EdgeGrid"],
  ])("auth %s", (_what, auth, expected, label) => {
    const result = importOne("c.json", collection([{ name: "R", request: { url: "u", auth } }]));
    const request = requestNamed(onlyProject(result), "R");
    expect(request.auth).toEqual(expected);
    if (label) {
      // Never silently "No Auth": a switched-off header says what was there.
      expect(request.headers).toEqual([off("Authorization", `<Postman ${label} authorization: not imported>`)]);
      expect(lossKinds(result)).toEqual([`${label} authorization`]);
    } else expect(request.headers).toEqual([]);
  });

  it("sets the collection's auth on each top-level item that inherits, and keeps the others' own", () => {
    const doc = onlyProject(
      importOne(
        "c.json",
        collection(
          [
            { name: "Inherits", request: "u" },
            { name: "Own", request: { url: "u", auth: { type: "noauth" } } },
            { name: "F", item: [{ name: "Inside", request: "u" }] },
          ],
          { auth: { type: "bearer", bearer: [{ key: "token", value: "{{token}}" }] } },
        ),
      ),
    );
    expect(doc.items.map((item) => [item.name, item.auth])).toEqual([
      ["Inherits", { type: "bearer", token: "{{token}}" }],
      ["Own", { type: "none" }],
      ["F", { type: "bearer", token: "{{token}}" }],
    ]);
    expect(requestNamed(doc, "Inside").auth).toEqual({ type: "inherit" });
  });

  it("takes the collection's name, description and variables as the project's", () => {
    const result = importOne("c.json", {
      info: { name: "Shop", description: { content: "All about the shop", type: "text/markdown" }, schema: V20 },
      item: [],
      variable: [
        { key: "base", value: "https://shop.test" },
        { key: "off", value: "1", disabled: true },
        { key: "pin", value: "1234", type: "secret" },
        { key: "base", value: "https://other.test" },
        { key: "n", value: 5, type: "number" },
      ],
    });
    expect(result.format).toBe("Postman Collection v2.0");
    expect(onlyProject(result)).toEqual({
      name: "Shop",
      description: "All about the shop",
      variables: [
        { key: "base", value: "https://shop.test", enabled: true },
        { key: "off", value: "1", enabled: false },
        { key: "pin", value: "1234", enabled: true, secret: true },
        { key: "n", value: "5", enabled: true },
      ],
      environments: [],
      items: [],
    });
    expect(result.notBrought).toEqual([
      { what: "repeated variable names (the first value of each was kept)", count: 1, examples: ["the collection"] },
    ]);
  });

  it("reads the Postman API's wrapped shape and a collection without info, bare URL requests and single events", () => {
    const wrapped = importOne("c.json", {
      collection: { info: { name: "W", schema: V21, uid: "x" }, item: [{ name: "R", request: "https://a.test" }] },
    });
    expect(wrapped.format).toBe("Postman Collection v2.1");
    expect(requestNamed(onlyProject(wrapped), "R").url).toBe("https://a.test");
    const bare = importOne("c.json", {
      item: [{ name: "R", request: "https://a.test/x", event: { listen: "test", script: { exec: ["pm.test()"] } } }],
    });
    expect(bare.format).toBe("Postman Collection");
    expect(requestNamed(onlyProject(bare), "R").url).toBe("https://a.test/x");
    expect(bare.notBrought).toEqual([{ what: "pre-request and test scripts", count: 1, examples: ["R"] }]);
  });

  it("reports scripts, saved examples, request settings and descriptions with where they were", () => {
    const script = (exec: string[]) => ({ listen: "prerequest", script: { exec } });
    const result = importOne(
      "c.json",
      collection(
        [
          {
            name: "F",
            description: "folder notes",
            event: [script(["console.log(1)"])],
            item: [
              {
                name: "R",
                event: [script(["pm.x()"]), script(["  "])],
                response: [{ name: "ok" }, { name: "err" }],
                protocolProfileBehavior: { disableBodyPruning: true },
                request: { url: "https://a.test/{{$randomEmail}}?id={{$guid}}", description: "request notes" },
              },
            ],
          },
        ],
        { event: [script(["eval(fetch())"])] },
      ),
    );
    expect(result.notBrought).toEqual([
      { what: "pre-request and test scripts", count: 3, examples: ["the collection", "F", "F / R"] },
      { what: "descriptions of folders and requests", count: 2, examples: ["F", "F / R"] },
      { what: "saved example responses", count: 2, examples: ["F / R"] },
      { what: "Postman request settings (protocolProfileBehavior)", count: 1, examples: ["F / R"] },
      // {{$guid}} is computed when sent; {{$randomEmail}} is not.
      { what: "dynamic values Ostrelan does not compute, such as {{$randomEmail}}", count: 1, examples: ["F / R"] },
    ]);
    // Scripts are reported, not kept anywhere that could run them.
    expect(JSON.stringify(result.projects)).not.toContain("fetch()");
  });
});

describe("Postman environments", () => {
  const environment = (name: string, values: unknown[]) => ({ name, values, _postman_variable_scope: "environment" });

  it("reads values switched off either way, secrets, and keeps the first of a repeated key", () => {
    const result = importOne(
      "e.json",
      environment("Staging", [
        { key: "a", value: "1", enabled: true },
        { key: "b", value: "2", enabled: false },
        { key: "c", value: "3", disabled: true },
        { key: "s", value: "hush", type: "secret", enabled: true },
        { key: "a", value: "again" },
      ]),
    );
    expect(result.format).toBe("Postman environment");
    expect(onlyProject(result)).toEqual({
      name: "Staging",
      description: "",
      variables: [],
      items: [],
      environments: [
        {
          name: "Staging",
          variables: [
            { key: "a", value: "1", enabled: true },
            { key: "b", value: "2", enabled: false },
            { key: "c", value: "3", enabled: false },
            { key: "s", value: "hush", enabled: true, secret: true },
          ],
        },
      ],
    });
    expect(result.notBrought).toEqual([
      { what: "repeated variable names (the first value of each was kept)", count: 1, examples: ["Staging"] },
    ]);
  });

  it("adds environments chosen with one collection to it, in the order chosen", () => {
    const result = parseImport([
      fileOf("dev.json", environment("Dev", [{ key: "h", value: "dev" }])),
      fileOf("c.json", collection([])),
      fileOf("prod.json", environment("Prod", [{ key: "h", value: "prod" }])),
    ]);
    expect(result.format).toBe("Postman environment + Postman Collection v2.1");
    expect(onlyProject(result).environments.map((env) => env.name)).toEqual(["Dev", "Prod"]);
  });

  it("makes each environment a project of its own beside two collections", () => {
    const result = parseImport([
      fileOf("a.json", collection([])),
      fileOf("b.json", { ...collection([]), info: { name: "Other", schema: V21 } }),
      fileOf("dev.json", environment("Dev", [])),
    ]);
    expect(result.projects.map((doc) => [doc.name, doc.environments.length])).toEqual([
      ["Shop", 0],
      ["Other", 0],
      ["Dev", 1],
    ]);
  });
});
