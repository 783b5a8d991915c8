// The generated Postman collection the import benchmarks read: `folders` folders of `perFolder`
// requests (5,000 by default), each request with two headers (one sometimes off), a query of three
// rows with a path variable, a JSON body, a test script and, one in ten, a bearer auth of its own.

import type { ImportFile } from "../../ui/core";

export const FOLDERS = 500;
export const PER_FOLDER = 10;

export function bigCollection(folders = FOLDERS, perFolder = PER_FOLDER): ImportFile {
  const item = Array.from({ length: folders }, (_, f) => ({
    name: `Folder ${f}`,
    item: Array.from({ length: perFolder }, (_, r) => ({
      name: `Request ${f}-${r}`,
      event: [{ listen: "test", script: { exec: ["pm.test('ok', () => pm.response.to.have.status(200));"] } }],
      request: {
        method: r % 2 === 0 ? "GET" : "POST",
        header: [
          { key: "Accept", value: "application/json" },
          { key: "X-Request", value: `{{requestId}}-${r}`, disabled: r % 3 === 0 },
        ],
        url: {
          raw: `{{baseUrl}}/folders/${f}/items/:itemId?page=${r}&sort=name`,
          host: ["{{baseUrl}}"],
          path: ["folders", String(f), "items", ":itemId"],
          query: [
            { key: "page", value: String(r) },
            { key: "sort", value: "name" },
            { key: "debug", value: "1", disabled: true },
          ],
          variable: [{ key: "itemId", value: String(r) }],
        },
        body: {
          mode: "raw",
          raw: JSON.stringify({ folder: f, request: r, tags: ["a", "b"], note: "x".repeat(200) }),
          options: { raw: { language: "json" } },
        },
        ...(r % 10 === 0 ? { auth: { type: "bearer", bearer: [{ key: "token", value: "{{token}}" }] } } : {}),
      },
    })),
  }));
  const collection = {
    info: { name: "Large", schema: "https://schema.getpostman.com/json/collection/v2.1.0/collection.json" },
    item,
    variable: [{ key: "baseUrl", value: "https://api.test" }],
  };
  return { name: "large.postman_collection.json", bytes: new TextEncoder().encode(JSON.stringify(collection)) };
}
