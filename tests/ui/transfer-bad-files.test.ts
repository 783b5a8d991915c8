// @vitest-environment node
// Files an import must refuse, each with the message the user reads: nothing here may crash,
// hang or exhaust memory, whatever the bytes.

import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { MAX_IMPORT_BYTES, parseImport, type ImportFile } from "../../ui/core";
import { fileOf, importFailure } from "./support/transfer";

const bytesFile = (name: string, bytes: number[] | Uint8Array): ImportFile => ({ name, bytes: Uint8Array.from(bytes) });

const POSTMAN_SCHEMA = "https://schema.getpostman.com/json/collection/v2.1.0/collection.json";
const collection = (item: unknown) => ({ info: { name: "C", schema: POSTMAN_SCHEMA }, item });

const ALIAS_BOMB = [
  "a: &a [x, x, x, x, x, x, x, x, x, x]",
  "b: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]",
  "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]",
  "d: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]",
  "e: &e [*d, *d, *d, *d, *d, *d, *d, *d, *d, *d]",
  "f: &f [*e, *e, *e, *e, *e, *e, *e, *e, *e, *e]",
  "g: [*f, *f, *f, *f, *f, *f, *f, *f, *f, *f]",
].join("\n");

describe("files that are refused", () => {
  it.each<[string, ImportFile[], RegExp]>([
    ["no file at all", [], /^No file was chosen to import\.$/],
    ["an empty file", [fileOf("empty.json", "  \n")], /^empty\.json is empty: there is nothing to import\.$/],
    [
      "a JSON object of another kind",
      [fileOf("package.json", { name: "x", version: "1.0.0" })],
      /^This file is not a format Ostrelan can import: package\.json is an object of other fields, and not an Ostrelan project, a Postman collection/,
    ],
    [
      "plain text",
      [fileOf("notes.txt", "Remember to call the API")],
      /^This file is not a format Ostrelan can import: notes\.txt is plain text/,
    ],
    [
      "a JSON list",
      [fileOf("list.json", [1, 2, 3])],
      /^This file is not a format Ostrelan can import: list\.json is a list/,
    ],
    [
      "binary bytes",
      [bytesFile("picture.png", [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0xff, 0xd8, 0x00, 0x80])],
      /^picture\.png is not text Ostrelan can read: it is neither UTF-8 nor UTF-16/,
    ],
    [
      "truncated JSON",
      [fileOf("cut.json", JSON.stringify(collection([{ name: "a", request: "https://x.test" }])).slice(0, 60))],
      /^The file ends too soon \(it looks truncated\): cut\.json stops in the middle of its JSON\.$/,
    ],
    ["broken JSON", [fileOf("bad.json", '{"info": {"name": "x"},\n "item": [}')], /^bad\.json is not valid JSON\b/],
    [
      "JSON nested 10,000 deep",
      [fileOf("deep.json", `{"item": ${"[".repeat(10_000)}${"]".repeat(10_000)}}`)],
      /^deep\.json is nested more than 200 levels deep/,
    ],
    [
      "YAML nested 10,000 deep",
      [fileOf("deep.yaml", `openapi: 3.0.0\nx: ${"[".repeat(10_000)}${"]".repeat(10_000)}`)],
      /^deep\.yaml is nested more than 200 levels deep/,
    ],
    [
      "a YAML alias bomb",
      [fileOf("bomb.yaml", ALIAS_BOMB)],
      /^bomb\.yaml repeats its YAML aliases \(\*name\) so often that reading it would take far too much memory/,
    ],
    [
      "broken YAML",
      [fileOf("bad.yaml", "openapi: 3.0.0\ninfo:\n  title: [unclosed\n")],
      /^bad\.yaml is not valid YAML \(line \d+\)/,
    ],
    [
      "a Postman field of the wrong type",
      [fileOf("c.json", collection([{ name: "a", request: { url: "https://x.test", header: 5 } }]))],
      /^The field item\[0\]\.request\.header should be a list, but it is a number\.$/,
    ],
    [
      "a Postman item that is not an object",
      [fileOf("c.json", collection(["just text"]))],
      /^The field item\[0\] should be an object \(a folder or a request\), but it is text\.$/,
    ],
    [
      "a Postman v1 collection",
      [fileOf("old.json", { id: "1", name: "Old", order: [], requests: [] })],
      /^This is a Postman Collection v1, an old format Ostrelan does not read: export the collection from Postman again as Collection v2\.1\.$/,
    ],
    [
      "an Insomnia v5 file",
      [fileOf("insomnia.yaml", "type: collection.insomnia.rest/5.0\nname: x\n")],
      /^This is an Insomnia v5 file, which Ostrelan does not read yet/,
    ],
    [
      "an Insomnia export of another format",
      [fileOf("old.json", { _type: "export", __export_format: 3, resources: [] })],
      /^This Insomnia export is format 3; Ostrelan reads format 4/,
    ],
    [
      "an OpenAPI 2 document",
      [fileOf("o.yaml", "openapi: 2.5.0\npaths: {}\n")],
      /^This is an OpenAPI 2\.5\.0 description; Ostrelan reads OpenAPI 3\.0 and 3\.1, and Swagger 2\.0\.$/,
    ],
    [
      "one bad file among several, named",
      [
        fileOf("good.postman_environment.json", { name: "E", values: [], _postman_variable_scope: "environment" }),
        fileOf("c.json", collection(7)),
      ],
      /^c\.json: The field item should be a list, but it is a number\.$/,
    ],
    [
      "a truncated file among several, named once",
      [fileOf("a.json", collection([])), fileOf("cut.json", '{"item": [')],
      /^The file ends too soon \(it looks truncated\): cut\.json stops in the middle of its JSON\.$/,
    ],
  ])("%s", (_what, files, message) => {
    expect(importFailure(files)).toMatch(message);
  });

  it("refuses a file over the size limit, saying its size and the limit", () => {
    const bytes = new Uint8Array(MAX_IMPORT_BYTES + 1024 * 1024).fill(0x20);
    expect(importFailure([{ name: "huge.json", bytes }])).toBe(
      "huge.json is 51.0 MB, larger than the 50.0 MB Ostrelan imports at once.",
    );
  });

  it("reads UTF-8 with and without a byte-order mark and UTF-16 with one alike", () => {
    const text = JSON.stringify({
      name: "Zürich ✓",
      values: [{ key: "k", value: "é", enabled: true }],
      _postman_variable_scope: "environment",
    });
    const utf16 = (littleEndian: boolean) => {
      const out = [littleEndian ? 0xff : 0xfe, littleEndian ? 0xfe : 0xff];
      for (let i = 0; i < text.length; i++) {
        const unit = text.charCodeAt(i);
        out.push(...(littleEndian ? [unit & 0xff, unit >> 8] : [unit >> 8, unit & 0xff]));
      }
      return Uint8Array.from(out);
    };
    const utf8 = new TextEncoder().encode(text);
    const read = (bytes: Uint8Array) => parseImport([{ name: "e.json", bytes }]).projects;
    const expected = read(utf8);
    expect(expected[0].environments[0]).toEqual({
      name: "Zürich ✓",
      variables: [{ key: "k", value: "é", enabled: true }],
    });
    for (const bytes of [Uint8Array.from([0xef, 0xbb, 0xbf, ...utf8]), utf16(true), utf16(false)])
      expect(read(bytes)).toEqual(expected);
  });

  // Real files with fields taken out or replaced by values of other types, chosen by a seeded
  // generator (the same cases every run): each import either works or fails with a plain
  // message, never with a crash of the reader that would surface as "could not be read".
  it.each([
    "postman/newman-inherited-entities.postman_collection.json",
    "postman/insomnia-fixture-complex-v2_0.postman_collection.json",
    "insomnia/yaak-fixture-basic.insomnia.json",
    "openapi/crapi.openapi.json",
    "har/mitmproxy-with-bom.har",
  ])("survives %s with its fields spoilt", (file) => {
    let seed = 20261217;
    const random = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff;
    const others: unknown[] = [
      null,
      5,
      "text",
      true,
      [],
      {},
      [1, "a"],
      { a: 1 },
      "",
      [null],
      { $ref: "#" },
      { $ref: "#/nowhere" },
    ];
    const spoil = (value: unknown, chance: number): unknown => {
      if (random() < chance) return others[Math.floor(random() * others.length)];
      if (Array.isArray(value)) return value.map((child) => spoil(child, chance));
      if (value && typeof value === "object")
        return Object.fromEntries(
          Object.entries(value)
            .filter(() => random() >= chance / 2)
            .map(([key, child]) => [key, spoil(child, chance)]),
        );
      return value;
    };
    const text = readFileSync(path.resolve(__dirname, "../../../shared/corpora/import", file), "utf8").replace(
      /^\uFEFF/,
      "",
    );
    const original: unknown = JSON.parse(text);
    for (let round = 0; round < 60; round++) {
      const bytes = new TextEncoder().encode(JSON.stringify(spoil(original, 0.02 + random() * 0.1)));
      try {
        parseImport([{ name: "spoilt.json", bytes }]);
      } catch (error) {
        expect((error as Error).name).toBe("ImportError");
        expect((error as Error).message).not.toMatch(/could not be read|undefined|is not a function|Cannot read/);
      }
    }
  });
});
