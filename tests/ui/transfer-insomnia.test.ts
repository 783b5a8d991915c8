// @vitest-environment node
// Insomnia v4 exports, JSON and YAML: workspaces as projects, request groups as folders in
// metaSortKey order, environments as base variables and environments, and what is reported.

import { describe, expect, it } from "vitest";
import { stringify } from "yaml";
import {
  fileOf,
  folderNamed,
  importFailure,
  importOne,
  lossKinds,
  onlyProject,
  requestNamed,
} from "./support/transfer";

const on = (key: string, value: string) => ({ key, value, active: true });
const off = (key: string, value: string) => ({ key, value, active: false });

const exportOf = (resources: object[]) => ({
  _type: "export",
  __export_format: 4,
  __export_source: "insomnia.desktop.app:v2023.1.0",
  resources,
});
const workspace = { _id: "wrk_1", _type: "workspace", parentId: null, name: "Shop", description: "The shop's API" };
const request = (id: string, parentId: string, fields: object) => ({
  _id: id,
  _type: "request",
  parentId,
  method: "GET",
  url: "",
  body: {},
  parameters: [],
  headers: [],
  authentication: {},
  ...fields,
});

const resources = [
  workspace,
  {
    _id: "env_base",
    _type: "environment",
    parentId: "wrk_1",
    name: "Base Environment",
    data: { host: "shop.test", api: { version: "v2", paths: { orders: "/orders" } } },
  },
  {
    _id: "env_dev",
    _type: "environment",
    parentId: "env_base",
    name: "Dev",
    metaSortKey: 2,
    data: { host: "dev.shop.test", token: "{% response 'body', 'req_login', '$.token' %}" },
  },
  {
    _id: "env_prod",
    _type: "environment",
    parentId: "env_base",
    name: "Prod",
    metaSortKey: 1,
    data: { host: "shop.test", list: [1, 2] },
  },
  {
    _id: "jar_1",
    _type: "cookie_jar",
    parentId: "wrk_1",
    name: "Default Jar",
    cookies: [
      { key: "sid", value: "SECRET-SESSION" },
      { key: "b", value: "2" },
    ],
  },
  { _id: "spc_1", _type: "api_spec", parentId: "wrk_1", fileName: "shop", contents: "openapi: 3.0.0" },
  {
    _id: "fld_b",
    _type: "request_group",
    parentId: "wrk_1",
    name: "Orders",
    metaSortKey: 20,
    environment: { orderId: 42 },
  },
  {
    _id: "fld_a",
    _type: "request_group",
    parentId: "wrk_1",
    name: "Users",
    metaSortKey: 10,
    headers: [{ name: "X-Team", value: "{{ _.team }}" }],
    authentication: { type: "bearer", token: "{{ _.token }}" },
  },
  { _id: "fld_c", _type: "request_group", parentId: "fld_b", name: "Lines", metaSortKey: 0 },
  request("req_list", "fld_b", {
    name: "List orders",
    metaSortKey: 2,
    url: "{{ _.host }}/{{ _.api.version }}/orders",
    parameters: [
      { name: "page", value: "1" },
      { name: "status", value: "open", disabled: true },
      { name: "q", value: "a&b" },
    ],
    headers: [
      { name: "Accept", value: "application/json" },
      { name: "X-Off", value: "1", disabled: true },
    ],
  }),
  request("req_create", "fld_b", {
    name: "Create order",
    metaSortKey: 1,
    method: "post",
    url: "{{ _.host }}/orders",
    body: { mimeType: "application/json", text: '{"sku": "{{ _.sku }}"}' },
    authentication: { type: "basic", username: "u", password: "{{ _.password }}" },
    preRequestScript: "insomnia.environment.set('x', 1)",
  }),
  request("req_line", "fld_c", {
    name: "Add line",
    url: "{{ _.host }}/lines/{% prompt 'Line', '' %}",
    authentication: { type: "oauth2", grantType: "client_credentials" },
  }),
  request("req_form", "fld_a", {
    name: "Avatar",
    method: "PUT",
    body: {
      mimeType: "multipart/form-data",
      params: [
        { name: "caption", value: "me" },
        { name: "file", type: "file", fileName: "/tmp/me.png" },
        { name: "crop", value: "1", disabled: true },
      ],
    },
    authentication: { type: "apikey", key: "X-Key", value: "k", addTo: "queryParams" },
  }),
  request("req_login", "fld_a", {
    name: "Login",
    method: "POST",
    body: { mimeType: "application/x-www-form-urlencoded", params: [{ name: "user", value: "me" }] },
    authentication: { type: "basic", username: "jane", password: "pw", disabled: true },
  }),
  request("req_graph", "wrk_1", {
    name: "Graph",
    method: "POST",
    metaSortKey: 30,
    body: { mimeType: "application/graphql", text: '{"query":"{ me }","variables":{}}' },
    authentication: { type: "none" },
  }),
  request("req_upload", "wrk_1", {
    name: "Upload",
    method: "POST",
    metaSortKey: 40,
    body: { mimeType: "application/octet-stream", fileName: "/tmp/a.bin" },
  }),
  { _id: "uts_1", _type: "unit_test_suite", parentId: "wrk_1", name: "Suite" },
];

describe.each([
  ["JSON", (value: object) => JSON.stringify(value, null, 4)],
  ["YAML", (value: object) => stringify(value)],
])("an Insomnia v4 export in %s", (_syntax, write) => {
  const result = importOne("insomnia-export", write(exportOf(resources)));
  const doc = onlyProject(result);

  it("is a project named after the workspace, with its folders in their sort order", () => {
    expect(result.format).toBe("Insomnia v4 export");
    expect(doc.name).toBe("Shop");
    expect(doc.description).toBe("The shop's API");
    const outline = (items: typeof doc.items): unknown[] =>
      items.map((item) => (item.kind === "folder" ? { [item.name]: outline(item.items) } : item.name));
    expect(outline(doc.items)).toEqual([
      { Users: ["Avatar", "Login"] },
      { Orders: [{ Lines: ["Add line"] }, "Create order", "List orders"] },
      "Graph",
      "Upload",
    ]);
  });

  it("reads the base environment as base variables, nested objects as dotted names, and sub-environments in order", () => {
    expect(doc.variables).toEqual([
      { key: "host", value: "shop.test", enabled: true },
      { key: "api.version", value: "v2", enabled: true },
      { key: "api.paths.orders", value: "/orders", enabled: true },
    ]);
    expect(doc.environments).toEqual([
      {
        name: "Prod",
        variables: [
          { key: "host", value: "shop.test", enabled: true },
          { key: "list", value: "[1,2]", enabled: true },
        ],
      },
      {
        name: "Dev",
        variables: [
          { key: "host", value: "dev.shop.test", enabled: true },
          { key: "token", value: "{% response 'body', 'req_login', '$.token' %}", enabled: true },
        ],
      },
    ]);
  });

  it("writes {{ _.name }} as {{name}} and puts the parameters into the URL", () => {
    expect(requestNamed(doc, "List orders")).toMatchObject({
      url: "{{host}}/{{api.version}}/orders?page=1&q=a%26b",
      params: [on("page", "1"), off("status", "open"), on("q", "a&b")],
      headers: [on("Accept", "application/json"), off("X-Off", "1")],
      auth: { type: "inherit" },
    });
  });

  it("reads folder settings, bodies and auth", () => {
    expect(folderNamed(doc, "Users")).toMatchObject({
      headers: [on("X-Team", "{{team}}")],
      auth: { type: "bearer", token: "{{token}}" },
    });
    expect(folderNamed(doc, "Orders").variables).toEqual([{ key: "orderId", value: "42", enabled: true }]);
    expect(requestNamed(doc, "Create order")).toMatchObject({
      method: "POST",
      body_type: "json",
      body: '{"sku": "{{sku}}"}',
      auth: { type: "basic", username: "u", password: "{{password}}" },
    });
    expect(requestNamed(doc, "Avatar")).toMatchObject({
      body_type: "form-data",
      body: "",
      formFields: [on("caption", "me"), off("crop", "1")],
      auth: { type: "apikey", key: "X-Key", value: "k", in: "query" },
    });
    expect(requestNamed(doc, "Login")).toMatchObject({
      body_type: "x-www-form-urlencoded",
      formFields: [on("user", "me")],
      auth: { type: "none" },
      headers: [off("Authorization", "<Insomnia basic (switched off) authorization: not imported>")],
    });
    expect(requestNamed(doc, "Add line")).toMatchObject({
      url: "{{host}}/lines/{% prompt 'Line', '' %}",
      auth: { type: "none" },
      headers: [off("Authorization", "<Insomnia OAuth 2.0 authorization: not imported>")],
    });
    expect(requestNamed(doc, "Graph")).toMatchObject({
      body_type: "json",
      body: '{"query":"{ me }","variables":{}}',
      auth: { type: "none" },
    });
    expect(requestNamed(doc, "Upload")).toMatchObject({ body_type: "none", body: "" });
  });

  it("reports what was not brought over, and never reads cookie values", () => {
    expect(result.notBrought).toEqual([
      { what: "form-data file fields", count: 1, examples: ["Users / Avatar"] },
      { what: "authorization that was switched off", count: 1, examples: ["Users / Login"] },
      { what: "OAuth 2.0 authorization", count: 1, examples: ["Orders / Lines / Add line"] },
      { what: "pre-request and after-response scripts", count: 1, examples: ["Orders / Create order"] },
      { what: "GraphQL bodies (brought over as JSON bodies of query and variables)", count: 1, examples: ["Graph"] },
      { what: "binary file bodies", count: 1, examples: ["Upload"] },
      { what: "cookies (their values are never imported)", count: 2, examples: ["Shop"] },
      { what: "API design documents (api_spec)", count: 1, examples: ["Shop"] },
      { what: "unit test suites", count: 1, examples: ["Shop"] },
      {
        what: "Insomnia template tags {% … %} (kept as text; they are not run)",
        count: 2,
        examples: ["environment Dev", "Orders / Lines / Add line"],
      },
    ]);
    expect(JSON.stringify(result.projects)).not.toContain("SECRET-SESSION");
  });
});

describe("Insomnia exports of other shapes", () => {
  it("make one project per workspace", () => {
    const result = importOne(
      "e.json",
      exportOf([
        { _id: "wrk_a", _type: "workspace", name: "A" },
        { _id: "wrk_b", _type: "workspace", name: "B" },
        request("r1", "wrk_b", { name: "in B", url: "https://b.test" }),
        request("r2", "wrk_a", { name: "in A", url: "https://a.test" }),
      ]),
    );
    expect(result.projects.map((doc) => [doc.name, doc.items.map((item) => item.name)])).toEqual([
      ["A", ["in A"]],
      ["B", ["in B"]],
    ]);
  });

  it("read an export of requests without their workspace", () => {
    const result = importOne(
      "e.json",
      exportOf([request("r1", "__WORKSPACE_ID__", { name: "Lone", url: "https://a.test" })]),
    );
    expect(onlyProject(result)).toMatchObject({ name: "Insomnia import", items: [{ name: "Lone" }] });
  });

  it("report gRPC and WebSocket requests", () => {
    const result = importOne(
      "e.json",
      exportOf([
        workspace,
        { _id: "g", _type: "grpc_request", parentId: "wrk_1", name: "G" },
        { _id: "w", _type: "websocket_request", parentId: "wrk_1", name: "W" },
      ]),
    );
    expect(lossKinds(result)).toEqual(["gRPC requests", "WebSocket requests"]);
  });

  it("leave out a folder that is its own parent", () => {
    const result = () =>
      importOne(
        "e.json",
        exportOf([
          workspace,
          { _id: "fld_x", _type: "request_group", parentId: "wrk_1", name: "X" },
          { _id: "fld_y", _type: "request_group", parentId: "fld_y", name: "Y" },
        ]),
      );
    // A group that is its own parent is never reached from the workspace.
    expect(onlyProject(result()).items.map((item) => item.name)).toEqual(["X"]);
  });

  it("refuse folders chained deeper than any real tree, without running out of stack", () => {
    const groups = Array.from({ length: 5000 }, (_, k) => ({
      _id: `fld_${k}`,
      _type: "request_group",
      parentId: k === 0 ? "wrk_1" : `fld_${k - 1}`,
      name: `F${k}`,
    }));
    expect(importFailure([fileOf("e.json", exportOf([workspace, ...groups]))])).toBe(
      "The folders of this Insomnia export are nested more than 200 deep; Ostrelan does not read it.",
    );
  });
});
