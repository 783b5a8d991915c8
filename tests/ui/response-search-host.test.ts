// @vitest-environment node
// The host's search of a kept body (host/response_body/body_search.h) finds exactly what the page's
// finder finds in the same text: the same offsets and lengths in UTF-16 units, for every query,
// case and scope. Both run over every JSON file of the shared import corpus and over small bodies
// made for the rules (escapes, case folding of every letter of several scripts, text that is not
// JSON, bytes that are not UTF-8). The host side is response_body_search_probe, built beside
// ostrelan-invoke with the tests; without it this file is skipped, and its title says so.

import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { MatchFinder } from "../../ui/core/responses/search/MatchFinder";
import type { SearchQuery, SearchScope } from "../../ui/core/responses/search/searchQuery";

const REPO = path.resolve(__dirname, "../..");
const CORPUS = path.resolve(REPO, "../shared/corpora/import");

function probePath(): string {
  if (process.env.OSTRELAN_SEARCH_PROBE) return path.resolve(process.env.OSTRELAN_SEARCH_PROBE);
  const buildDir = process.env.OSTRELAN_INVOKE
    ? path.dirname(path.resolve(process.env.OSTRELAN_INVOKE))
    : path.join(REPO, "build");
  return path.join(buildDir, "response_body_search_probe");
}

const PROBE = probePath();
const PROBE_BUILT = existsSync(PROBE);

interface Spans {
  offsets: number[];
  lengths: number[];
}

/** A body as the host reads it (a file's bytes, or a text) and as the page reads it (decoded). */
interface Body {
  name: string;
  page: string;
  host: { path: string } | { text: string };
  isJson: boolean;
}

const SCOPES: SearchScope[] = ["both", "keys", "values"];

/** Each query text in both cases and every scope. */
function variants(texts: Iterable<string>): SearchQuery[] {
  const queries: SearchQuery[] = [];
  for (const text of new Set(texts))
    for (const caseSensitive of [false, true]) for (const scope of SCOPES) queries.push({ text, caseSensitive, scope });
  return queries;
}

/** Each query text in both cases, in one scope, taken in turn. */
function someVariants(texts: Iterable<string>): SearchQuery[] {
  return [...new Set(texts)].flatMap((text, n) =>
    [false, true].map((caseSensitive) => ({ text, caseSensitive, scope: SCOPES[n % SCOPES.length] })),
  );
}

/** Searches of a large body take seconds in the page's finder; this is work, not waiting. */
const CPU_BOUND_MS = 120_000;

function pageSpans(text: string, query: SearchQuery, isJson: boolean): Spans {
  const finder = new MatchFinder(text, query, isJson);
  while (finder.run(() => false) === "paused");
  const { offsets, lengths } = finder.spans(0, finder.count);
  return { offsets: Array.from(offsets), lengths: Array.from(lengths) };
}

function hostSpans(bodies: Array<{ body: Body; queries: SearchQuery[] }>): Spans[][] {
  const request = {
    cases: bodies.map(({ body, queries }) => ({ ...body.host, isJson: body.isJson, queries })),
  };
  const output = execFileSync(PROBE, { input: JSON.stringify(request), maxBuffer: 1 << 30 });
  return (JSON.parse(output.toString("utf8")) as { results: Spans[][] }).results;
}

/** Where the two finders first part, in words, or null when they agree. */
function firstDifference(text: string, page: Spans, host: Spans): string | null {
  const count = Math.max(page.offsets.length, host.offsets.length);
  for (let index = 0; index < count; index++) {
    const p = [page.offsets[index], page.lengths[index]];
    const h = [host.offsets[index], host.lengths[index]];
    if (p[0] !== h[0] || p[1] !== h[1]) {
      const at = Math.min(p[0] ?? h[0], h[0] ?? p[0]);
      const around = JSON.stringify(text.slice(Math.max(0, at - 12), at + 24));
      return `match ${index}: page ${p.join("+")}, host ${h.join("+")}, near ${around}`;
    }
  }
  return null;
}

/** Compares every query over every body, naming each disagreement. */
function compare(bodies: Array<{ body: Body; queries: SearchQuery[] }>): string[] {
  const results = hostSpans(bodies);
  const differences: string[] = [];
  bodies.forEach(({ body, queries }, b) =>
    queries.forEach((query, q) => {
      const difference = firstDifference(body.page, pageSpans(body.page, query, body.isJson), results[b][q]);
      if (difference) differences.push(`${body.name} ${JSON.stringify(query)}: ${difference}`);
    }),
  );
  return differences;
}

function isJsonText(text: string): boolean {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
}

/** A small deterministic generator, so a failure is the same on the next run. */
function seeded(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

/** Every key and string value of a parsed JSON text, as the user reads them (escapes decoded). */
function stringsOf(value: unknown, into: string[] = []): string[] {
  if (typeof value === "string") into.push(value);
  else if (Array.isArray(value)) for (const item of value) stringsOf(item, into);
  else if (value && typeof value === "object")
    for (const [key, item] of Object.entries(value)) {
      into.push(key);
      stringsOf(item, into);
    }
  return into;
}

/** Pieces of the text's own keys and values (whole characters), some with their case changed. */
function sampledQueries(text: string, isJson: boolean, count: number): string[] {
  const random = seeded(text.length);
  const sources = isJson ? stringsOf(JSON.parse(text)).filter((s) => s.length > 0) : [text];
  // Strings holding escaped characters (quotes, line breaks, non-ASCII) are picked more often.
  const escaped = sources.filter((s) => /["\\/\u0000-\u001f\u007f-\uffff]/.test(s));
  const queries: string[] = [];
  for (let n = 0; n < count && sources.length > 0; n++) {
    const pool = escaped.length > 0 && n % 2 === 0 ? escaped : sources;
    const chars = Array.from(pool[Math.floor(random() * pool.length)]);
    const start = Math.floor(random() * chars.length);
    const piece = chars.slice(start, start + 1 + Math.floor(random() * 10)).join("");
    queries.push(n % 3 === 0 ? piece.toUpperCase() : n % 3 === 1 ? piece.toLowerCase() : piece);
  }
  return queries;
}

/** Queries every body is searched for: plain words, punctuation, escapes, letters that fold. */
const COMMON_QUERIES = [
  "a",
  "e",
  "id",
  "name",
  "NAME",
  "Name",
  "http",
  "{{",
  "}}",
  '"',
  '""',
  "\\",
  "/",
  "://",
  "\n",
  " ",
  ": ",
  '": "',
  ", ",
  "true",
  "null",
  "1",
  "0.",
  "-",
  "é",
  "É",
  "ü",
  "ß",
  "ς",
  "Σ",
  "\u212a",
  "ſ",
  "ı",
  "İ",
  "€",
  "—",
  "\u00a0",
  "日本",
  "😀",
  "\ufffd",
  "u00",
  "\\u",
  "\\n",
];

function corpusBodies(): Body[] {
  const files: string[] = [];
  const walk = (folder: string) => {
    for (const entry of readdirSync(folder)) {
      const full = path.join(folder, entry);
      if (statSync(full).isDirectory()) walk(full);
      else if (entry.endsWith(".json")) files.push(full);
    }
  };
  walk(CORPUS);
  return files.sort().map((file) => {
    // As the body's decoder reads the bytes: UTF-8, each ill-formed sequence one U+FFFD, a BOM kept.
    const page = new TextDecoder("utf-8", { ignoreBOM: true }).decode(readFileSync(file));
    return { name: path.relative(CORPUS, file), page, host: { path: file }, isJson: isJsonText(page) };
  });
}

/** Bodies made for the rules, each with the queries that probe it. */
function craftedBodies(): Array<{ body: Body; queries: SearchQuery[] }> {
  const text = (name: string, page: string, isJson = isJsonText(page)): Body => ({
    name,
    page,
    host: { text: page },
    isJson,
  });
  const escapes =
    String.raw`{"caf\u00e9": "Caf\u00C9 au lait", "say": "a \"quoted\" word", "path": "C:\\dir\/file",` +
    String.raw` "lines": "one\ntwo\ttab\r", "smile": "\ud83d\uDE00 and 😀", "ctl": "\b\f|", "odd": "\\u00000 \\\"x"}`;
  // Escapes JSON does not allow, which the page's pattern still reads when case is ignored.
  const loose = String.raw`{"a": "\U00e9 \N \B \u00E9 \\\u00e9 \u00"}`;
  const crafted = [
    {
      body: text("escapes", escapes),
      queries: variants([
        ...COMMON_QUERIES,
        "café",
        '"quoted" w',
        "\\dir/",
        "one\ntwo",
        "\t",
        "b\r",
        "\b\f|",
        "00e9",
        "tt",
        "0 \\",
        '0 \\"x',
      ]),
    },
    { body: text("loose escapes, read as JSON", loose, true), queries: variants(["é", "\n", "\b", "\\é", "n"]) },
    { body: text("loose escapes, not JSON", loose, false), queries: variants(["é", "\\N", "U00", "\\"]) },
    {
      body: text("keys and values", '{"Name": "name", "list": ["NAME", {"surname": 1}], "named": true, "n": "no"}'),
      queries: variants(["name", '": "', '"list', 'list": [', "na", "e", "1", "true,", " "]),
    },
    {
      body: text("numbers and literals", '{"a": [true, false, null, -12.5e3, 0, 1E+2], "b": {}, "c": [ ]}'),
      queries: variants(["12.5e", "true", "e", "E+", "-", "0", "{}", "[ ]", "a", ", "]),
    },
    {
      body: text("a scalar", '"just one string with \\"quotes\\""'),
      queries: variants(["one", '"', "quotes", "g with"]),
    },
    {
      body: text("white space around tokens", ' {\n\t"k" :\r\n "v v" ,"w":[ 1 ,2 ] }\n'),
      queries: variants(["k", "v", "v v", " ", "1", "2", "\n", '" :']),
    },
    { body: text("overlaps", '{"aaa": "aaaaa", "abab": "ababa"}'), queries: variants(["aa", "aba", "abab", "a"]) },
    {
      body: text("text that is not JSON", 'Error: "Name" missing; name: {x} caf\\u00e9 café 😀 \\" ß SS'),
      queries: variants(["name", '" m', "é", "\\u00e9", "😀", "\\", "ss", "ß", "{x}"]),
    },
  ];
  return crafted;
}

/**
 * Every character of scripts with case (Latin, Greek, Cyrillic, Armenian, Georgian, Cherokee,
 * letter-like symbols, full-width forms, Deseret and more beyond the BMP), written as itself and
 * escaped with hex in both cases, searched for one character at a time: the case folding and the
 * escapes' case variants of each, which both finders take from Unicode's case mappings. Letters
 * new in Unicode 16 are left out: the host folds case with the system's ICU, as the page's web
 * view does, and that ICU does not know them yet while the Node running these tests does.
 */
/** Cased letters of Unicode 16 and 17 in the ranges below (Cyrillic TJE, Latin additions). */
const NEWER_THAN_SYSTEM_ICU = (code: number) =>
  (code >= 0x1c89 && code <= 0x1c8a) || (code >= 0xa7cb && code <= 0xa7dc);

const ASCII_LETTERS = Array.from("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

function caseFoldingBodies(): Array<{ body: Body; queries: SearchQuery[] }> {
  const ranges: Array<[number, number]> = [
    [0x41, 0x7a],
    [0xb5, 0x24f],
    [0x370, 0x58f],
    [0x10a0, 0x10ff],
    [0x13a0, 0x13ff],
    [0x1c80, 0x1cbf],
    [0x1e00, 0x1fff],
    [0x2100, 0x218f],
    [0x24b6, 0x24e9],
    [0x2c00, 0x2d2f],
    [0xa640, 0xa7ff],
    [0xab70, 0xabbf],
    [0xfb00, 0xfb17],
    [0xff21, 0xff5a],
    [0x10400, 0x1044f],
    [0x1e900, 0x1e943],
  ];
  const bodies: Array<{ body: Body; queries: SearchQuery[] }> = [];
  for (const [first, last] of ranges) {
    const chars: string[] = [];
    for (let code = first; code <= last; code++)
      if (!NEWER_THAN_SYSTEM_ICU(code)) chars.push(String.fromCodePoint(code));
    const hex = (char: string, upper: boolean) =>
      Array.from({ length: char.length }, (_, i) => {
        const digits = char.charCodeAt(i).toString(16).padStart(4, "0");
        return "\\u" + (upper ? digits.toUpperCase() : digits);
      }).join("");
    // ASCII letters too, written both ways: a letter that must not fold to ASCII (ſ, ı, the Kelvin
    // sign) has them to be told from.
    const written = [...chars, ...ASCII_LETTERS];
    const page =
      JSON.stringify({ plain: written.join(" ") }).slice(0, -1) +
      `, "lower": "${written.map((c) => hex(c, false)).join(" ")}", "upper": "${written.map((c) => hex(c, true)).join(" ")}"}`;
    const name = `case folding U+${first.toString(16)}..U+${last.toString(16)}`;
    const queries = chars.flatMap((text) =>
      [false, true].map((caseSensitive): SearchQuery => ({ text, caseSensitive, scope: "values" })),
    );
    bodies.push({ body: { name, page, host: { text: page }, isJson: true }, queries });
  }
  return bodies;
}

describe.skipIf(!PROBE_BUILT)(
  `the host's search finds what the page's finder finds${PROBE_BUILT ? "" : ` (skipped: ${PROBE} is not built)`}`,
  () => {
    const corpus = corpusBodies();

    it("reads every JSON file of the corpus", () => {
      expect(corpus.length).toBeGreaterThan(10);
    });

    it.each(corpus.map((body) => [body.name, body] as const))(
      "in %s",
      (_, body) => {
        const queries = [...variants(COMMON_QUERIES), ...someVariants(sampledQueries(body.page, body.isJson, 60))];
        expect(compare([{ body, queries }])).toEqual([]);
      },
      CPU_BOUND_MS,
    );

    it("in bodies made for the escapes, scopes, overlaps and text that is not JSON", () => {
      expect(compare(craftedBodies())).toEqual([]);
    });

    it.each(caseFoldingBodies().map((c) => [c.body.name, c] as const))(
      "in %s",
      (_, c) => expect(compare([c])).toEqual([]),
      CPU_BOUND_MS,
    );

    it("in random texts of quotes, backslashes, escapes and folding letters, JSON or not", () => {
      // Small alphabets make the rare meetings common: an escape cut short, a quote after an odd
      // number of backslashes, a match across a key and its value, `\U`, a pair half escaped.
      const textPieces = ["a", "A", "b", "u", "U", "0", "e", "E", "9", "\\", '"', ":", ",", " ", "{", "}", "[", "]"]
        .concat(["é", "É", "ς", "σ", "Σ", "😀", "\n", "n", "/", "t", "\\u00e9", "\\u00C9", "\\U00e9", "\\ud83d"])
        .concat(["\\ude00", "\\ud83d\\ude00", '\\"', "\\\\", "\\n", "\\u03c3", "\\/", "\\t", "ſ", "s", "S"]);
      const queryPieces = [
        "a",
        "A",
        "u",
        "0",
        "e",
        "9",
        "\\",
        '"',
        ":",
        " ",
        "é",
        "É",
        "ς",
        "😀",
        "\n",
        "n",
        "/",
        "t",
      ].concat(["{", "s", "ſ", "\t", "00"]);
      const random = seeded(2026);
      const pick = (pieces: string[]) => pieces[Math.floor(random() * pieces.length)];
      const bodies = Array.from({ length: 400 }, (_, n) => {
        const page = Array.from({ length: 10 + Math.floor(random() * 120) }, () => pick(textPieces)).join("");
        const texts = Array.from({ length: 12 }, () =>
          Array.from({ length: 1 + Math.floor(random() * 4) }, () => pick(queryPieces)).join(""),
        );
        return {
          body: { name: `random ${n}`, page, host: { text: page }, isJson: n % 4 !== 3 },
          queries: variants(texts),
        };
      });
      expect(compare(bodies)).toEqual([]);
    });

    const scratch = mkdtempSync(path.join(tmpdir(), "ostrelan-search-"));
    afterAll(() => rmSync(scratch, { recursive: true, force: true }));

    it("in bytes that are not UTF-8, read as the body's decoder reads them", () => {
      const bytes = Buffer.concat([
        Buffer.from('{"a\xff": "caf', "latin1"),
        Buffer.from([0xc3, 0xa9, 0xe2, 0x82, 0x20, 0xf0, 0x9f, 0x98, 0x80, 0xed, 0xa0, 0x80, 0xc0, 0xaf]),
        Buffer.from(' end", "\xfe": 1}', "latin1"),
      ]);
      const file = path.join(scratch, "not-utf8.json");
      writeFileSync(file, bytes);
      const page = new TextDecoder("utf-8", { ignoreBOM: true }).decode(bytes);
      const queries = variants(["\ufffd", "é", "😀", "a", "\ufffd\ufffd", "end", " "]);
      for (const isJson of [true, false])
        expect(
          compare([{ body: { name: `not UTF-8 (JSON ${isJson})`, page, host: { path: file }, isJson }, queries }]),
        ).toEqual([]);
    });
  },
);
