// @vitest-environment node
// The host's tree of a large JSON body against the page's own scanner: a body sent with keepAs and
// treeAbove is kept in the host as its tree lines, and every line it hands out (kind, depth,
// offsets, tokens as written, child counts, closing lines) and its width estimate must be what
// JsonLineScanner makes of the same text, since the page draws small bodies from its own scan
// and large ones from the host's. Bodies JSON.parse refuses get no tree and the record as always.
// Run over every JSON file of the shared import corpus, crafted bodies and generated ones.

import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { jsonNumberEnd, jsonStringEnd } from "../../ui/core";
import {
  CLOSE_ARRAY,
  CLOSE_OBJECT,
  EMPTY_ARRAY,
  EMPTY_OBJECT,
  FALSE,
  NO_KEY,
  NULL,
  NUMBER,
  STRING,
  TRUE,
  isContainerHeader,
  type JsonLines,
} from "../../ui/screens/response/lines/JsonLines";
import { JsonLineScanner } from "../../ui/screens/response/lines/JsonLineScanner";
import { startBytesServer, type BytesServer } from "./support/bytesServer";
import { startHost, type HostProcess } from "./support/hostProcess";
import { seededRandom } from "./support/seededRandom";

const CORPUS = path.resolve(__dirname, "../../../shared/corpora/import");
const NO_TREE = "no tree is kept for this response: send the request again";
/** Longest string token a line carries whole, in UTF-16 units as written. */
const MAX_TOKEN_UNITS = 600_000;
const LINES_PER_CALL = 4096;

type HostLine = [number, number, number | null, string | null, number | null, string | null, number, number, true?];

interface SentRecord {
  status: number;
  body: string;
  kept?: unknown;
  tree?: { lines: number; widestLinePx: number; length: number };
}

let host: HostProcess;
let server: BytesServer;
let served = 0;

beforeAll(async () => {
  host = startHost();
  server = await startBytesServer();
});
afterAll(async () => {
  await server.close();
  await host.stop();
});

/**
 * Serves `body` as JSON and sends for it keeping it under a fresh key: with treeAbove (unless
 * null) as asked; the record and the key.
 */
async function sent(body: Buffer, treeAbove: number | null = 0): Promise<{ record: SentRecord; key: string }> {
  served += 1;
  const key = `body-${served}`;
  server.answer(`/${key}`, { headers: [["Content-Type", "application/json"]], body });
  const record = await host.call<SentRecord>("make_http_request", {
    method: "GET",
    url: `${server.url}/${key}`,
    headers: {},
    keepAs: key,
    ...(treeAbove === null ? {} : { treeAbove }),
  });
  return { record, key };
}

function scanned(text: string): JsonLines | null {
  const scanner = new JsonLineScanner(text);
  return scanner.run(() => false) === "done" ? scanner.lines() : null;
}

/** The token of a leaf as written, from the page's offset, by the page's own readers. */
function valueToken(text: string, kind: number, at: number): string {
  switch (kind) {
    case STRING:
      return text.slice(at, jsonStringEnd(text, at));
    case NUMBER:
      return text.slice(at, jsonNumberEnd(text, at));
    case TRUE:
    case NULL:
      return text.slice(at, at + 4);
    case FALSE:
      return text.slice(at, at + 5);
    case EMPTY_OBJECT:
    case EMPTY_ARRAY:
      return text.slice(at, text.indexOf(kind === EMPTY_OBJECT ? "}" : "]", at) + 1);
    default:
      throw new Error(`not a leaf: ${kind}`);
  }
}

/**
 * A string token as a line shows it: whole, or cut to at most MAX_TOKEN_UNITS with a closing
 * quote, after whole characters and escapes (an escaped surrogate pair counting as one).
 */
function shownToken(token: string): { token: string; cut: boolean } {
  if (token.length <= MAX_TOKEN_UNITS || token[0] !== '"') return { token, cut: false };
  let units = 1;
  for (let at = 1; at < token.length - 1;) {
    let piece = 1;
    if (token[at] === "\\") {
      piece = token[at + 1] === "u" ? 6 : 2;
      const pair = /^\\u[dD][89abAB][0-9a-fA-F]{2}\\u[dD][c-fC-F][0-9a-fA-F]{2}/;
      if (piece === 6 && pair.test(token.slice(at, at + 12))) piece = 12;
    } else {
      const unit = token.charCodeAt(at);
      if (unit >= 0xd800 && unit <= 0xdbff) piece = 2;
    }
    if (units + piece + 1 > MAX_TOKEN_UNITS) return { token: `${token.slice(0, at)}"`, cut: true };
    units += piece;
    at += piece;
  }
  return { token, cut: false };
}

/** What the host should answer for `line`, worked out from the page's scan. */
function expectedLine(text: string, lines: JsonLines, line: number): HostLine {
  const kind = lines.kind(line);
  const keyAt = lines.keyAt(line);
  let cut = false;
  let key: string | null = null;
  if (keyAt !== NO_KEY) {
    const shown = shownToken(text.slice(keyAt, jsonStringEnd(text, keyAt)));
    key = shown.token;
    cut ||= shown.cut;
  }
  const base: HostLine = [kind, lines.depth(line), keyAt === NO_KEY ? null : keyAt, key, null, null, 0, -1];
  if (isContainerHeader(kind)) {
    base[6] = lines.childCount(line);
    base[7] = lines.closingLineOf(line);
  } else if (kind !== CLOSE_OBJECT && kind !== CLOSE_ARRAY) {
    const valueAt = lines.valueAt(line);
    const shown = shownToken(valueToken(text, kind, valueAt));
    base[4] = valueAt;
    base[5] = shown.token;
    cut ||= shown.cut;
  }
  if (cut) base.push(true);
  return base;
}

/** Every line the host keeps under `key`, a window at a time. */
async function hostLines(key: string, count: number): Promise<HostLine[]> {
  const all: HostLine[] = [];
  for (let first = 0; first < count; first += LINES_PER_CALL) {
    const { lines } = await host.call<{ lines: HostLine[] }>("response_tree_lines", {
      key,
      first,
      count: LINES_PER_CALL,
    });
    all.push(...lines);
  }
  return all;
}

/**
 * Sends `bytes` with and without treeAbove: the host's tree must be the page's scan of the text
 * the page gets today (the body decoded by the host), or absent, the record then as today's.
 */
async function expectSameAsThePage(bytes: Buffer): Promise<void> {
  const today = (await sent(bytes, null)).record;
  const text = today.body;
  const { record, key } = await sent(bytes);
  const lines = scanned(text);
  if (!lines) {
    expect({ ...record, time_ms: 0 }).toEqual({ ...today, time_ms: 0 });
    await expect(host.call("response_tree_lines", { key, first: 0, count: 1 })).rejects.toBe(NO_TREE);
    return;
  }
  expect(record.body).toBe("");
  expect(record.tree).toEqual({ lines: lines.count, widestLinePx: lines.widestLinePx, length: text.length });
  expect(await host.call<string>("response_text", { key })).toBe(text);
  const got = await hostLines(key, lines.count);
  expect(got.length).toBe(lines.count);
  for (let line = 0; line < lines.count; line++) {
    const expected = expectedLine(text, lines, line);
    // One line at a time, so a difference names its line rather than printing them all.
    if (JSON.stringify(got[line]) !== JSON.stringify(expected)) expect([line, got[line]]).toEqual([line, expected]);
  }
  await host.call("release_response", { key });
}

function corpusFiles(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) return corpusFiles(full);
    return /\.(json|har)$/.test(entry.name) ? [path.relative(CORPUS, full)] : [];
  });
}

function nested(levels: number, inner: string): string {
  let open = "";
  let close = "";
  for (let level = 0; level < levels; level++) {
    open += level % 2 ? '{"k":' : "[";
    close = (level % 2 ? "}" : "]") + close;
  }
  return open + inner + close;
}

function manyMembers(count: number, repeatEvery: number): string {
  const members: string[] = [];
  for (let i = 0; i < count; i++) {
    members.push(`"k${i}":${i}`);
    if (i % repeatEvery === 0) members.push(`"k${i >> 1}":"again ${i}"`, `"${count - i}":[${i}]`);
  }
  return `{${members.join(",")}}`;
}

const KEYS = ["a", "b", "0", "1", "10", "2", "01", "\\u0061", "é", "\\ud83d\\ude00", "😀", "\\ud800", "k k", ""];
const LEAVES = ["0", "-1.5e3", "true", "false", "null", '"x"', '"é😀"', '"\\n\\"\\u00e9"', "{ }", "[\n]", "123.456"];

function generated(seed: number): string {
  const next = seededRandom(seed);
  const pick = <T>(items: readonly T[]) => items[Math.floor(next() * items.length)];
  const space = () => pick(["", "", " ", "\n  ", "\t"]);
  const value = (depth: number): string => {
    const roll = next();
    if (depth > 5 || roll < 0.4) return pick(LEAVES);
    const count = Math.floor(next() * 6) + 1;
    const items: string[] = [];
    for (let i = 0; i < count; i++)
      items.push(
        roll < 0.7 ? `${space()}${value(depth + 1)}` : `${space()}"${pick(KEYS)}"${space()}:${value(depth + 1)}`,
      );
    return roll < 0.7 ? `[${items.join(",")}${space()}]` : `{${items.join(",")}${space()}}`;
  };
  return `${space()}${value(0)}${space()}`;
}

const VALID: Array<[string, string | Buffer]> = [
  ["array-index keys", '{"b":1,"2":2,"a":3,"1":4,"01":5,"4294967295":6,"4294967294":7,"-1":8,"1.5":9}'],
  ["repeated keys", '{"a":1,"b":2,"a":{"x":3},"b":[1,2],"c":null}'],
  ["keys repeated through escapes", '{"a":[1,2],"\\u0061":"last","\\ud83d\\ude00":1,"😀":2,"\\uD800":3,"\\ud800":4}'],
  ["nested rearranged objects", '[{"1":{"b":0,"0":1},"0":[],"1":{"z":{"2":2,"1":1,"2":{"3":[{"b":1,"a":2,"b":3}]}}}}]'],
  ["many members with repeats and index keys", manyMembers(300, 7)],
  [
    "surrogates and escapes",
    '{"\\ud800":"\\udc00x","😀é✓":["\\ud83d\\ude00","\\"\\\\\\/\\b\\f\\n\\r\\t","\\u00E9\\u00e9",""],"\\u0000":"\\u001f"}',
  ],
  ["numbers", "[0,-0,1.5,-12e3,4E+2,5e-1,1e400,-0.0e-0,123456789012345678901234567890,1E-400]"],
  ["empty containers with white space", '{"a":{ \n\t},"b":[\r\n],"c":[ {} , [ ] ],"d":{}}'],
  ["a string at the top", '"just a string"'],
  ["a number at the top with white space", " \n42\t\r\n"],
  ["true at the top", "true"],
  ["false at the top", "false"],
  ["null at the top", "null"],
  ["an empty object at the top", "{   }"],
  ["a string longer than a line carries", `{"long":"${"é".repeat(650_000)}","after":1}`],
  ["escapes longer than a line carries", `["${"\\ud83d\\ude00".repeat(60_000)}"]`],
  ["a long key", `{"${"k".repeat(700_000)}":[1]}`],
  ["10,000 levels of nesting", nested(10_000, '"deep"')],
  // ["\xC3("]: the lone lead byte is decoded to U+FFFD before anything reads the text.
  ["bytes that are not UTF-8, replaced before the scan", Buffer.from([0x5b, 0x22, 0xc3, 0x28, 0x22, 0x5d])],
];

const INVALID: Array<[string, string]> = [
  ["nothing", ""],
  ["white space only", " \n"],
  ["an unclosed object", '{"a":1'],
  ["a trailing comma", "[1,]"],
  ["a trailing comma in an object", '{"a":1,}'],
  ["a missing comma", "[1 2]"],
  ["a missing colon", '{"a" 1}'],
  ["single quotes", "{'a':1}"],
  ["a leading zero", "01"],
  ["a fraction without digits", "1."],
  ["a lone minus", "-"],
  ["a plus sign", "+1"],
  ["an exponent without digits", "1e+"],
  ["NaN", "NaN"],
  ["a cut literal", "tru"],
  ["a literal run on", "nulll"],
  ["an unclosed string", '"abc'],
  ["an unknown escape", '"\\x41"'],
  ["a short \\u escape", '"\\u12G4"'],
  ["a raw tab in a string", '"a\tb"'],
  ["a raw control character in a key", '{"a\u0001":1}'],
  ["content after the value", "{} x"],
  ["two values", "[] []"],
  ["a closing bracket of the other kind", "[1}"],
  ["a vertical tab as white space", "\u000b1"],
  ["a no-break space as white space", "\u00a01"],
  ["10,000 levels, one bracket short", nested(10_000, "0").slice(0, -1)],
];

describe("the host's tree of a JSON body is the page's", () => {
  it.each(corpusFiles(CORPUS).sort())(
    "corpus file %s",
    async (file) => {
      await expectSameAsThePage(readFileSync(path.join(CORPUS, file)));
    },
    60_000,
  );

  it.each(VALID)(
    "%s",
    async (_, body) => {
      await expectSameAsThePage(typeof body === "string" ? Buffer.from(body, "utf8") : body);
    },
    60_000,
  );

  it.each(Array.from({ length: 40 }, (_, seed) => seed + 1))("generated body %i", async (seed) => {
    await expectSameAsThePage(Buffer.from(generated(seed), "utf8"));
  });

  it.each(INVALID)(
    "%s: no tree, the body as always",
    async (_, body) => {
      await expectSameAsThePage(Buffer.from(body, "utf8"));
    },
    60_000,
  );

  it("a byte-order mark left in the decoded text is not JSON", async () => {
    // The decoder takes the first one off, as the page's would; the second is text.
    await expectSameAsThePage(Buffer.from("\ufeff\ufeff{}", "utf8"));
  });
});

describe("when there is no tree", () => {
  it("a body smaller than treeAbove gets the record as always", async () => {
    const body = '{"a":[1,2,3]}';
    const { record, key } = await sent(Buffer.from(body), body.length + 1);
    expect(record.tree).toBeUndefined();
    expect(record.body).toBe(body);
    await expect(host.call("response_text", { key })).rejects.toBe(NO_TREE);
    // From exactly its size on, it has one.
    expect((await sent(Buffer.from(body), body.length)).record.tree).toBeDefined();
  });

  it("a send without treeAbove gets the record as always and drops the tree kept under its key", async () => {
    const { record, key } = await sent(Buffer.from("[1]"));
    expect(record.tree).toBeDefined();
    server.answer(`/${key}`, { headers: [["Content-Type", "application/json"]], body: Buffer.from("[2]") });
    const again = await host.call<SentRecord>("make_http_request", {
      method: "GET",
      url: `${server.url}/${key}`,
      headers: {},
      keepAs: key,
    });
    expect(Object.keys(again)).toEqual(["status", "status_text", "headers", "body", "time_ms", "kept"]);
    expect(again.body).toBe("[2]");
    await expect(host.call("response_tree_lines", { key, first: 0, count: 1 })).rejects.toBe(NO_TREE);
  });

  it("release_response lets the tree go", async () => {
    const { key } = await sent(Buffer.from('{"a":1}'));
    expect(await host.call("response_text", { key })).toBe('{"a":1}');
    await host.call("release_response", { key });
    await expect(host.call("response_text", { key })).rejects.toBe(NO_TREE);
  });

  it("treeAbove without keepAs is refused", async () => {
    await expect(
      host.call("make_http_request", { method: "GET", url: `${server.url}/none`, headers: {}, treeAbove: 0 }),
    ).rejects.toBe(
      "invalid args `treeAbove` for command `make_http_request`: treeAbove needs keepAs, the key the tree is kept under",
    );
  });
});
