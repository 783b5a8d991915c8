// @vitest-environment node
// The JSON highlighter: its token rules case by case, agreement with the highlighting pattern
// run as a regular expression over random texts, and the edit-by-edit snapshot agreeing with a
// fresh highlight after every edit.

import { describe, expect, it } from "vitest";
import { highlightJson } from "../../ui/screens/editor/body/highlight/highlightJson";
import {
  advanceHighlight,
  lineBounds,
  lineCount,
  type HighlightSnapshot,
} from "../../ui/screens/editor/body/highlight/highlightSnapshot";
import { TOKEN_KINDS } from "../../ui/core/jsonText/tokenKinds";

// The pattern and classification exactly as the editor's colouring rules state them; the
// highlighter is checked against this oracle.
const PATTERN =
  /("(\\u[a-zA-Z0-9]{4}|\\[^u]|[^\\"])*"(\s*:)?|\b(true|false|null)\b|-?\d+(?:\.\d*)?(?:[eE][+\-]?\d+)?)/g;

function classify(match: string): string {
  if (match.startsWith('"') && match.endsWith(":")) return "key";
  if (match.startsWith('"')) return "string";
  if (match.includes("true") || match.includes("false")) return "boolean";
  if (match.includes("null")) return "null";
  return "number";
}

function oracle(text: string): [string, string][] {
  if (text === "") return [];
  return [...text.matchAll(PATTERN)].map((m) => [classify(m[0]), m[0]]);
}

const pairs = (text: string) => highlightJson(text).map((t) => [t.kind, t.text]);

describe("highlightJson token rules", () => {
  it.each<[string, string, [string, string][]]>([
    ["empty text", "", []],
    [
      "a key and its string",
      '{"name": "Ada"}',
      [
        ["key", '"name":'],
        ["string", '"Ada"'],
      ],
    ],
    [
      "white space before the colon belongs to the key",
      '"a" \n\t :1',
      [
        ["key", '"a" \n\t :'],
        ["number", "1"],
      ],
    ],
    [
      "a string with no colon after it",
      '["x", "y"]',
      [
        ["string", '"x"'],
        ["string", '"y"'],
      ],
    ],
    ["escaped quotes and backslashes stay inside", '"a\\"b\\\\" x', [["string", '"a\\"b\\\\"']]],
    ["unicode escapes with four letters or digits", '"\\u00e9\\uZZ9a"', [["string", '"\\u00e9\\uZZ9a"']]],
    [
      "a broken unicode escape ends no string",
      '"\\u12" 5',
      [
        ["number", "12"],
        ["number", "5"],
      ],
    ],
    ["a string may run over lines", '"line one\nline two"', [["string", '"line one\nline two"']]],
    ["an unclosed quote colours nothing after it but numbers", '"open 42', [["number", "42"]]],
    [
      "literals",
      "[true, false, null]",
      [
        ["boolean", "true"],
        ["boolean", "false"],
        ["null", "null"],
      ],
    ],
    ["literals only as whole words", "trueish xnull null_ nullx false1 _true", [["number", "1"]]],
    [
      "literals next to punctuation",
      "(null)-true",
      [
        ["null", "null"],
        ["boolean", "true"],
      ],
    ],
    [
      "numbers with fraction and exponent",
      "-1.5e+10 2. 3E-2 0",
      [
        ["number", "-1.5e+10"],
        ["number", "2."],
        ["number", "3E-2"],
        ["number", "0"],
      ],
    ],
    [
      "an exponent without digits is left out",
      "1e+ 4E",
      [
        ["number", "1"],
        ["number", "4"],
      ],
    ],
    ["a minus alone is plain text", "- -x", []],
    [
      "digits inside words are numbers",
      "abc123def v2 x-9",
      [
        ["number", "123"],
        ["number", "2"],
        ["number", "-9"],
      ],
    ],
    ["markup characters are plain text", '<img src=x onerror="alert(1)"> &amp; <b>', [["string", '"alert(1)"']]],
  ])("%s", (_name, text, expected) => {
    expect(pairs(text)).toEqual(expected);
    expect(pairs(text)).toEqual(oracle(text));
  });

  it("gives offsets that slice out each token's text", () => {
    const text = '{\n  "a": [1, true, "b"],\n  "c" : null\n}';
    for (const token of highlightJson(text)) expect(text.slice(token.start, token.end)).toBe(token.text);
    expect(highlightJson(text).map((t) => t.kind)).toEqual(["key", "number", "boolean", "string", "key", "null"]);
  });

  it("handles a long run of escaped quotes with no closing quote in one pass", () => {
    const text = '"' + '\\"'.repeat(200_000);
    expect(highlightJson(text)).toEqual([]);
  });
});

// Texts built from the characters that matter to the pattern, so that random texts hit its
// corners: escapes, broken escapes, literals against word characters, numbers and colons.
const PIECES = [
  '"',
  "\\",
  "\\u",
  "\\u00af",
  "u",
  ":",
  " ",
  "\n",
  "\t",
  "true",
  "false",
  "null",
  "x",
  "_",
  "1",
  "23",
  "-",
  ".",
  "e",
  "E",
  "+",
  "{",
  "}",
  "[",
  "]",
  ",",
  "\u00a0",
  "é",
];

function randomText(random: () => number, pieces: number): string {
  let text = "";
  for (let i = 0; i < pieces; i += 1) text += PIECES[Math.floor(random() * PIECES.length)];
  return text;
}

// A small seeded generator, so that a failure can be replayed.
function seeded(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

describe("highlightJson against the pattern", () => {
  it("matches the regular expression on random texts", () => {
    const random = seeded(7);
    for (let round = 0; round < 3000; round += 1) {
      const text = randomText(random, 1 + Math.floor(random() * 30));
      expect(pairs(text), JSON.stringify(text)).toEqual(oracle(text));
    }
  });
});

function snapshotTokens(snapshot: HighlightSnapshot): [string, number, number][] {
  const { tokens } = snapshot;
  const out: [string, number, number][] = [];
  for (let i = 0; i < tokens.count; i += 1) out.push([TOKEN_KINDS[tokens.kinds[i]], tokens.starts[i], tokens.ends[i]]);
  return out;
}

function freshTokens(text: string): [string, number, number][] {
  return highlightJson(text).map((t) => [t.kind, t.start, t.end]);
}

function lines(snapshot: HighlightSnapshot): string[] {
  const out: string[] = [];
  for (let i = 0; i < lineCount(snapshot); i += 1) {
    const [start, end] = lineBounds(snapshot, i);
    out.push(snapshot.text.slice(start, end));
  }
  return out;
}

describe("edit-by-edit highlighting", () => {
  it("agrees with a fresh highlight after every random edit", () => {
    const random = seeded(11);
    for (let session = 0; session < 60; session += 1) {
      let snapshot = advanceHighlight(null, "");
      let text = "";
      for (let step = 0; step < 60; step += 1) {
        const at = Math.floor(random() * (text.length + 1));
        const removed = random() < 0.4 ? Math.floor(random() * 6) : 0;
        const inserted = random() < 0.8 ? randomText(random, 1 + Math.floor(random() * 3)) : "";
        text = text.slice(0, at) + inserted + text.slice(at + removed);
        snapshot = advanceHighlight(snapshot, text);
        const context = JSON.stringify(text);
        expect(snapshotTokens(snapshot), context).toEqual(freshTokens(text));
        expect(lines(snapshot), context).toEqual(text.split("\n"));
        expect(snapshot.text).toBe(text);
      }
    }
  });

  // Edits whose effect reaches far back: a string looking through blanks for a colon, a quote
  // that found no partner, and a literal completed by its last letter.
  it.each([
    ["a colon after a long run of blanks makes a key", '"a"' + " ".repeat(30) + "1", 33, ":"],
    ["a colon after blanks and line breaks", '"a"\n' + "\t\n".repeat(12), 28, ":"],
    ["a closing quote far from its opening one", '"' + "x".repeat(40), 41, '"'],
    ["a quote that loses its partner", '"' + "x".repeat(40) + '" 1', 41, "\\"],
    ["the last letter of a literal", '"' + "y".repeat(20) + '" tru', 27, "e"],
    ["a word character that breaks a literal", "null" + " ".repeat(20), 4, "x"],
  ])("%s", (_name, before, at, inserted) => {
    const after = before.slice(0, at) + inserted + before.slice(at);
    const snapshot = advanceHighlight(advanceHighlight(null, before), after);
    expect(snapshotTokens(snapshot)).toEqual(freshTokens(after));
    const undone = advanceHighlight(snapshot, before);
    expect(snapshotTokens(undone)).toEqual(freshTokens(before));
  });

  it("keeps the tokens far from an edit in a large document", () => {
    const document = JSON.stringify(
      Array.from({ length: 2000 }, (_, i) => ({ id: i, name: `item ${i}`, ok: i % 2 === 0, none: null })),
      null,
      2,
    );
    const first = advanceHighlight(null, document);
    const middle = document.indexOf('"item 1000"') + 3;
    const edited = document.slice(0, middle) + '"' + document.slice(middle);
    const second = advanceHighlight(first, edited);
    expect(snapshotTokens(second)).toEqual(freshTokens(edited));
    const closed = edited.slice(0, middle + 1) + '"' + edited.slice(middle + 1);
    expect(snapshotTokens(advanceHighlight(second, closed))).toEqual(freshTokens(closed));
    expect(advanceHighlight(second, edited)).toBe(second);
  });
});
