// @vitest-environment node
// OpenAPI 3 and Swagger 2.0 descriptions read into example requests: the base URL, parameters,
// tags as folders, example bodies, security as auth, and what is reported.

import { describe, expect, it } from "vitest";
import { importOne, lossKinds, onlyProject, requestNamed } from "./support/transfer";

const on = (key: string, value: string) => ({ key, value, active: true });
const off = (key: string, value: string) => ({ key, value, active: false });

const openApi = `
openapi: 3.1.2
info:
  title: Pets
  description: Pets and their owners.
servers:
  - url: "{scheme}://pets.test/{version}/{region}"
    variables:
      scheme: { default: https, enum: [https, http] }
      version: { default: v3 }
      region: { description: no default }
  - url: https://other.test
tags:
  - name: pets
security:
  - bearer: []
paths:
  /pets/{petId}:
    parameters:
      - $ref: "#/components/parameters/PetId"
    get:
      tags: [pets, animals]
      summary: Find a pet
      parameters:
        - { name: fields, in: query, schema: { type: string, default: all } }
        - { name: limit, in: query, required: true, example: 10 }
        - { name: X-Trace, in: header, required: true, schema: { type: string, example: abc } }
        - { name: Accept, in: header, schema: { type: string } }
        - { name: session, in: cookie, schema: { type: string } }
    put:
      tags: [pets]
      operationId: updatePet
      security:
        - {}
      requestBody:
        content:
          application/xml:
            schema: { type: string }
          application/json:
            schema: { $ref: "#/components/schemas/Pet" }
  /owners:
    post:
      summary: Add owner
      security:
        - basic: []
      requestBody:
        $ref: "#/components/requestBodies/Owner"
    get:
      operationId: listOwners
      security:
        - oauth: [read]
        - key: []
    delete:
      security: []
      servers:
        - url: https://admin.pets.test
  /login:
    post:
      summary: Log in
      security:
        - oauth: []
      requestBody:
        content:
          application/x-www-form-urlencoded:
            example: { user: me, remember: true }
  /photos:
    post:
      summary: Upload photo
      requestBody:
        content:
          multipart/form-data:
            schema:
              type: object
              properties:
                caption: { type: string, example: Rex }
                file: { type: string, format: binary }
  /raw:
    post:
      summary: Raw upload
      requestBody:
        content:
          application/octet-stream: {}
webhooks:
  newPet:
    post:
      summary: A pet was added
components:
  parameters:
    PetId: { name: petId, in: path, required: true, schema: { type: integer, example: 7 } }
  schemas:
    Pet:
      type: object
      properties:
        id: { type: integer, readOnly: true }
        name: { type: string, example: Rex }
        tags: { type: array, items: { type: string } }
        parent: { $ref: "#/components/schemas/Pet" }
  requestBodies:
    Owner:
      content:
        application/json:
          examples:
            first: { $ref: "#/components/examples/Owner" }
  examples:
    Owner:
      value: { name: Ann, pets: [7] }
  securitySchemes:
    bearer: { type: http, scheme: bearer }
    basic: { type: http, scheme: basic }
    key: { type: apiKey, in: header, name: X-Api-Key }
    oauth: { type: oauth2, flows: {} }
`;

describe("an OpenAPI 3 description", () => {
  const result = importOne("pets.yaml", openApi);
  const doc = onlyProject(result);

  it("gives the project its title, and the first server with its defaults (or a variable) as baseUrl", () => {
    expect(result.format).toBe("OpenAPI 3.1.2");
    expect(doc).toMatchObject({ name: "Pets", description: "Pets and their owners.", environments: [] });
    expect(doc.variables).toEqual([
      { key: "baseUrl", value: "https://pets.test/v3/{{region}}", enabled: true },
      { key: "petId", value: "7", enabled: true },
      { key: "token", value: "", enabled: true, secret: true },
      { key: "username", value: "", enabled: true },
      { key: "password", value: "", enabled: true, secret: true },
      { key: "apiKey", value: "", enabled: true, secret: true },
    ]);
  });

  it("puts operations into the folder of their first tag, the untagged ones at the top", () => {
    expect(
      doc.items.map((item) => (item.kind === "folder" ? { [item.name]: item.items.map((i) => i.name) } : item.name)),
    ).toEqual([
      { pets: ["Find a pet", "updatePet"] },
      "Add owner",
      "listOwners",
      "DELETE /owners",
      "Log in",
      "Upload photo",
      "Raw upload",
    ]);
  });

  it("reads path, query and header parameters", () => {
    expect(requestNamed(doc, "Find a pet")).toMatchObject({
      method: "GET",
      url: "{{baseUrl}}/pets/{{petId}}?limit=10",
      params: [off("fields", "all"), on("limit", "10")],
      headers: [on("X-Trace", "abc")],
      auth: { type: "bearer", token: "{{token}}" },
    });
  });

  // The body of updatePet leaves out the read-only id and does not follow the schema into itself.
  it.each<[string, object]>([
    [
      "updatePet",
      {
        body_type: "json",
        body: JSON.stringify({ name: "Rex", tags: [""] }, null, 2),
        auth: { type: "none" },
      },
    ],
    [
      "Add owner",
      {
        body_type: "json",
        body: JSON.stringify({ name: "Ann", pets: [7] }, null, 2),
        auth: { type: "basic", username: "{{username}}", password: "{{password}}" },
      },
    ],
    [
      "listOwners",
      { body_type: "none", auth: { type: "apikey", key: "X-Api-Key", value: "{{apiKey}}", in: "header" } },
    ],
    ["DELETE /owners", { url: "https://admin.pets.test/owners", auth: { type: "none" } }],
    [
      "Log in",
      {
        body_type: "x-www-form-urlencoded",
        formFields: [on("user", "me"), on("remember", "true")],
        auth: { type: "none" },
        headers: [off("Authorization", "<OpenAPI OAuth 2.0 authorization: not imported>")],
      },
    ],
    [
      "Upload photo",
      { body_type: "form-data", formFields: [on("caption", "Rex")], auth: { type: "bearer", token: "{{token}}" } },
    ],
    ["Raw upload", { body_type: "none", body: "" }],
  ])("reads the body and auth of %s", (name, expected) => {
    expect(requestNamed(doc, name)).toMatchObject(expected);
  });

  it("reports what has no place in a project", () => {
    expect(result.notBrought).toEqual([
      { what: "cookie parameters", count: 1, examples: ["pets / Find a pet"] },
      {
        what: "operations with a server of their own (its address is written into the URL)",
        count: 1,
        examples: ["DELETE /owners"],
      },
      { what: "OAuth 2.0 authorization", count: 1, examples: ["Log in"] },
      { what: "form-data file fields", count: 1, examples: ["Upload photo"] },
      { what: "binary file bodies", count: 1, examples: ["Raw upload"] },
      { what: "webhooks (requests the API sends, not ones to send)", count: 1, examples: ["the description"] },
    ]);
  });
});

describe("a Swagger 2.0 description", () => {
  const swagger = {
    swagger: "2.0",
    info: { title: "Store" },
    host: "store.test",
    basePath: "/api/",
    schemes: ["http", "https"],
    consumes: ["application/json"],
    securityDefinitions: { key: { type: "apiKey", in: "query", name: "api_key" }, basic: { type: "basic" } },
    paths: {
      "/orders/{id}": {
        post: {
          tags: ["orders"],
          summary: "Update order",
          security: [{ key: [] }],
          parameters: [
            { name: "id", in: "path", required: true, type: "string", default: "o-1" },
            { name: "body", in: "body", schema: { $ref: "#/definitions/Order" } },
          ],
        },
      },
      "/upload": {
        post: {
          summary: "Upload",
          consumes: ["multipart/form-data"],
          security: [{ basic: [] }],
          parameters: [
            { name: "note", in: "formData", type: "string", example: "hi" },
            { name: "file", in: "formData", type: "file" },
          ],
        },
      },
    },
    definitions: {
      Order: {
        type: "object",
        properties: {
          qty: { type: "integer", example: 2 },
          items: { type: "array", items: { $ref: "#/definitions/Order" } },
        },
      },
    },
  };

  it("reads host, basePath and the first scheme as baseUrl, body and form parameters and its auth", () => {
    const result = importOne("store.json", swagger);
    const doc = onlyProject(result);
    expect(result.format).toBe("Swagger 2.0");
    expect(doc.variables.slice(0, 2)).toEqual([
      { key: "baseUrl", value: "http://store.test/api", enabled: true },
      { key: "id", value: "o-1", enabled: true },
    ]);
    expect(requestNamed(doc, "Update order")).toMatchObject({
      url: "{{baseUrl}}/orders/{{id}}",
      body_type: "json",
      body: JSON.stringify({ qty: 2, items: [] }, null, 2),
      auth: { type: "apikey", key: "api_key", value: "{{apiKey}}", in: "query" },
    });
    expect(requestNamed(doc, "Upload")).toMatchObject({
      body_type: "form-data",
      formFields: [on("note", "hi")],
      auth: { type: "basic", username: "{{username}}", password: "{{password}}" },
    });
    expect(lossKinds(result)).toEqual(["form-data file fields"]);
  });

  it("without a host, keeps basePath after {{baseUrl}} and says the address is missing", () => {
    const { host: _host, ...withoutHost } = swagger;
    const result = importOne("store.json", withoutHost);
    expect(onlyProject(result).variables.map((row) => row.key)).not.toContain("baseUrl");
    expect(requestNamed(onlyProject(result), "Update order").url).toBe("{{baseUrl}}/api/orders/{{id}}");
    expect(lossKinds(result)).toContain("a server address (the description names none: set a baseUrl variable)");
  });
});

describe("where an OpenAPI description's base URL comes from", () => {
  const paths = (servers?: unknown) => ({ "/a": { ...(servers ? { servers } : {}), get: { summary: "A" } } });
  it.each<[string, object, string | null, string | null]>([
    [
      "no servers at all",
      { paths: paths() },
      null,
      "a server address (the description names none: set a baseUrl variable)",
    ],
    [
      "a server relative to the description",
      { servers: [{ url: "/api/v3" }], paths: paths() },
      "/api/v3",
      "a server address relative to where the description was published (complete the baseUrl variable)",
    ],
    ["servers named on each path only", { paths: paths([{ url: "https://api.test/" }]) }, "https://api.test", null],
  ])("%s", (_what, fields, baseUrl, loss) => {
    const result = importOne("a.json", { openapi: "3.0.3", info: { title: "A" }, ...fields });
    const doc = onlyProject(result);
    expect(doc.variables.find((row) => row.key === "baseUrl")?.value ?? null).toBe(baseUrl);
    expect(requestNamed(doc, "A").url).toBe("{{baseUrl}}/a");
    expect(lossKinds(result)).toEqual(loss ? [loss] : []);
  });
});
