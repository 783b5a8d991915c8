// The flat line model behind the response tree: it must accept exactly what JSON.parse accepts,
// yield members in the order JSON.parse's object has them, and write the copy text exactly as
// JSON.stringify(JSON.parse(body), null, 2) would. Checked on tables of hand-picked bodies and on
// generated and mutated ones against the engine's own JSON.

import { describe, expect, it } from "vitest";
import { CollapsedRanges } from "../../ui/screens/response/lines/CollapsedRanges";
import type { JsonLines } from "../../ui/screens/response/lines/JsonLines";
import { JsonLineScanner } from "../../ui/screens/response/lines/JsonLineScanner";
import { keyOf, shownNumber, shownString, shownStringWithParts } from "../../ui/screens/response/lines/lineText";
import { MAX_SHOWN_STRING_CHARS } from "../../ui/screens/response/treeMetrics";
import { PrettyJsonWriter } from "../../ui/screens/response/lines/prettyJson";
import { seededRandom } from "./support/seededRandom";

function scan(body: string): JsonLines | null {
  const scanner = new JsonLineScanner(body);
  return scanner.run(() => false) === "done" ? scanner.lines() : null;
}

/** Scans and writes in the smallest steps, so every resumption point is exercised. */
function copyTextInSteps(body: string): string | null {
  const scanner = new JsonLineScanner(body);
  let outcome = scanner.run(() => true);
  while (outcome === "paused") outcome = scanner.run(() => true);
  if (outcome === "invalid") return null;
  const writer = new PrettyJsonWriter(scanner.lines());
  while (!writer.run(() => true));
  return writer.text();
}

function copyText(body: string): string | null {
  const lines = scan(body);
  if (!lines) return null;
  const writer = new PrettyJsonWriter(lines);
  writer.run(() => false);
  return writer.text();
}

function engineCopy(body: string): string | null {
  try {
    return JSON.stringify(JSON.parse(body), null, 2);
  } catch {
    return null;
  }
}

const KEYS = [
  "a",
  "b",
  "id",
  "0",
  "1",
  "10",
  "2",
  "01",
  "-1",
  "4294967294",
  "4294967295",
  "\\u0061",
  "x\\ny",
  "__proto__",
  "",
];
const STRINGS = [
  '""',
  '"plain"',
  '"tab\\there"',
  '"\\u00e9\\ud83d\\ude00"',
  '"\\ud800 lone"',
  '"quote \\" and \\\\"',
  '"a\\/b"',
  '"ctl \\u0001"',
  '"  spaced  \\n out "',
];
const NUMBERS = [
  "0",
  "-0",
  "1.0",
  "1e21",
  "1E-7",
  "123456789012345678901",
  "0.1",
  "-2.5e+3",
  "1e400",
  "9007199254740993",
];
const SPACES = ["", " ", "\n", "\t", "\r\n  "];

function generate(next: () => number, depth = 0): string {
  const pick = <T>(items: readonly T[]) => items[Math.floor(next() * items.length)];
  const space = () => pick(SPACES);
  const roll = next();
  if (depth < 4 && roll < 0.2) {
    const members = Math.floor(next() * 5);
    const parts = Array.from(
      { length: members },
      () => `${space()}"${pick(KEYS)}"${space()}:${space()}${generate(next, depth + 1)}${space()}`,
    );
    return `{${parts.join(",") || space()}}`;
  }
  if (depth < 4 && roll < 0.4) {
    const elements = Math.floor(next() * 5);
    const parts = Array.from({ length: elements }, () => `${space()}${generate(next, depth + 1)}${space()}`);
    return `[${parts.join(",") || space()}]`;
  }
  if (roll < 0.6) return pick(STRINGS);
  if (roll < 0.8) return pick(NUMBERS);
  return pick(["true", "false", "null"]);
}

const MUTATION_CHARS = [
  '"',
  "\\",
  ",",
  ":",
  "{",
  "}",
  "[",
  "]",
  "0",
  "-",
  ".",
  "e",
  " ",
  "\u0000",
  "\u00a0",
  "\ufeff",
  "x",
  "t",
  "n",
];

function mutate(text: string, next: () => number): string {
  const at = Math.floor(next() * (text.length + 1));
  const roll = next();
  const char = MUTATION_CHARS[Math.floor(next() * MUTATION_CHARS.length)];
  if (roll < 0.4) return text.slice(0, at) + text.slice(at + 1);
  if (roll < 0.8) return text.slice(0, at) + char + text.slice(at);
  return text.slice(0, at) + char + text.slice(at + 1);
}

describe("which bodies are JSON", () => {
  it.each([
    ["", false],
    ["   ", false],
    ["null", true],
    [" 42 ", true],
    ['"text"', true],
    ["[]", true],
    ["{}", true],
    ["[1,]", false],
    ['{"a":1,}', false],
    ["01", false],
    ["1.", false],
    [".5", false],
    ["-", false],
    ["1e", false],
    ["+1", false],
    ["NaN", false],
    ["tru", false],
    ['"\\x41"', false],
    ['"\\u12G4"', false],
    ['"raw\ttab"', false],
    ['"unterminated', false],
    ["[1] [2]", false],
    ["\ufeff[]", false],
    ["\u00a0[]", false],
    ["{'a':1}", false],
    ['{"a" 1}', false],
    ["<img src=x onerror=alert(1)>", false],
    ['"\u2028"', true],
  ])("%j is JSON: %s", (body, isJson) => {
    expect(scan(body) !== null).toBe(isJson);
  });

  it("agrees with JSON.parse on generated and mutated bodies, and copies what JSON.stringify writes", () => {
    const next = seededRandom(20240611);
    let valid = 0;
    let invalid = 0;
    for (let round = 0; round < 1500; round++) {
      let body = generate(next);
      if (round % 2 === 1) body = mutate(mutate(body, next), next);
      const expected = engineCopy(body);
      expect(copyText(body), body).toBe(expected);
      if (expected === null) invalid++;
      else valid++;
    }
    // The table above only means something if both outcomes came up often.
    expect(valid).toBeGreaterThan(500);
    expect(invalid).toBeGreaterThan(300);
  });

  it("gives the same result however finely the work is sliced", () => {
    const next = seededRandom(7);
    for (let round = 0; round < 200; round++) {
      const body = generate(next);
      expect(copyTextInSteps(body), body).toBe(engineCopy(body));
    }
  });
});

describe("copy text", () => {
  it.each([
    ["a flat object", '{"b":1,"a":"x"}', '{\n  "b": 1,\n  "a": "x"\n}'],
    [
      "nesting and empty containers",
      '{"list":[1,{"k":null},[]],"o":{}}',
      '{\n  "list": [\n    1,\n    {\n      "k": null\n    },\n    []\n  ],\n  "o": {}\n}',
    ],
    [
      "array-index keys first, in numeric order",
      '{"b":1,"10":2,"a":3,"2":4,"01":5}',
      '{\n  "2": 4,\n  "10": 2,\n  "b": 1,\n  "a": 3,\n  "01": 5\n}',
    ],
    [
      "a repeated key once, first place, last value",
      '{"a":1,"b":2,"a":{"c":3}}',
      '{\n  "a": {\n    "c": 3\n  },\n  "b": 2\n}',
    ],
    ["a key spelled with an escape is the same key", '{"a":1,"\\u0061":2}', '{\n  "a": 2\n}'],
    [
      "the largest array index sorts, the next number does not",
      '{"4294967295":1,"4294967294":2}',
      '{\n  "4294967294": 2,\n  "4294967295": 1\n}',
    ],
    [
      "strings re-escaped: quote, backslash, control characters",
      '["line\\nbreak","q\\"b\\\\","\\u0001","\\/","\\u00e9"]',
      '[\n  "line\\nbreak",\n  "q\\"b\\\\",\n  "\\u0001",\n  "/",\n  "é"\n]',
    ],
    [
      "numbers in shortest round-trip form",
      "[1.0,-0,1e21,1E-7,0.000001,123456789012345678901,1e400]",
      "[\n  1,\n  0,\n  1e+21,\n  1e-7,\n  0.000001,\n  123456789012345680000,\n  null\n]",
    ],
    ["a lone value", '  "text"  ', '"text"'],
  ])("%s", (_name, body, expected) => {
    expect(copyText(body)).toBe(expected);
    expect(copyText(body)).toBe(engineCopy(body));
  });
});

describe("shown values", () => {
  it.each([
    ["1.0", "1"],
    ["-0", "0"],
    ["1e21", "1e+21"],
    ["999999999999999900000", "999999999999999900000"],
    ["1e-7", "1e-7"],
    ["0.000001", "0.000001"],
    ["9007199254740993", "9007199254740992"],
    ["0.1", "0.1"],
    ["-1.5E2", "-150"],
  ])("the number %s shows as %s", (raw, shown) => {
    expect(shownNumber(raw)).toBe(shown);
  });

  it.each([
    ["line\nbreak", "line break"],
    ["a \t\r\n  b", "a b"],
    ["  edges  ", " edges "],
    ["no\u00a0break", "no\u00a0break"],
  ])("the string %j shows as %j", (value, shown) => {
    expect(shownString(value)).toBe(shown);
  });

  it("cuts an extremely long string short with an ellipsis", () => {
    const shown = shownString("x".repeat(250_000));
    expect(shown.length).toBeLessThan(250_000);
    expect(shown.endsWith("x…")).toBe(true);
  });

  it.each<[string, string, Array<[number, number]>, string[]]>([
    ["parts after folded white space", "a  \n b c", [[7, 8]], ["c"]],
    ["a part on a folded line break, as the space it shows as", "a \n b", [[2, 3]], [" "]],
    ["a part ending in folded white space", "ab \t\ncd", [[1, 6]], ["b c"]],
    [
      "two parts on one folded run, each as that space",
      "a\n\nb",
      [
        [1, 2],
        [2, 3],
      ],
      [" ", " "],
    ],
    [
      "parts past the cut left out",
      "x".repeat(MAX_SHOWN_STRING_CHARS) + "yz",
      [
        [0, 1],
        [MAX_SHOWN_STRING_CHARS, MAX_SHOWN_STRING_CHARS + 1],
      ],
      ["x"],
    ],
  ])("places %s in the shown string", (_, value, parts, marked) => {
    const shown = shownStringWithParts(value, parts);
    expect(shown.text).toBe(shownString(value));
    expect(shown.parts.map(([start, end]) => shown.text.slice(start, end))).toEqual(marked);
  });

  it("decodes keys for display", () => {
    const lines = scan('{"\\u0041\\n":1}')!;
    expect(keyOf(lines, 0)).toBeNull();
    expect(keyOf(lines, 1)).toBe("A\n");
  });
});

describe("collapsed ranges", () => {
  // [ {"a":[1,2]}, {"b":{"c":3}} ] as lines:
  //  0 [   1 {   2 "a": [   3 1   4 2   5 ]   6 }   7 {   8 "b": {   9 "c": 3   10 }   11 }   12 ]
  const body = '[{"a":[1,2]},{"b":{"c":3}}]';
  const lines = scan(body)!;
  const closing = (header: number) => lines.closingLineOf(header);
  const shownLines = (ranges: CollapsedRanges) => ranges.fullLines(0, lines.count, lines.count);

  it("finds closing lines", () => {
    expect([0, 1, 2, 7, 8].map(closing)).toEqual([12, 6, 5, 11, 10]);
  });

  it("hides a container's range and maps visible lines past it", () => {
    const ranges = CollapsedRanges.none.collapse(1, closing(1));
    expect(shownLines(ranges)).toEqual([0, 1, 7, 8, 9, 10, 11, 12]);
    expect(ranges.visibleCount(lines.count)).toBe(8);
    expect([0, 1, 2, 7].map((visible) => ranges.toFull(visible))).toEqual([0, 1, 7, 12]);
  });

  it("keeps two separate collapsed containers apart", () => {
    const ranges = CollapsedRanges.none.collapse(8, closing(8)).collapse(2, closing(2));
    expect(shownLines(ranges)).toEqual([0, 1, 2, 6, 7, 8, 11, 12]);
    expect(ranges.fullLines(3, 3, lines.count)).toEqual([6, 7, 8]);
  });

  it("collapsing a container forgets the collapsed containers inside it", () => {
    const ranges = CollapsedRanges.none.collapse(2, closing(2)).collapse(8, closing(8)).collapse(0, closing(0));
    expect(shownLines(ranges)).toEqual([0]);
    const expanded = ranges.expand(0);
    expect(shownLines(expanded)).toEqual(Array.from({ length: lines.count }, (_, line) => line));
    expect(expanded.isCollapsed(2)).toBe(false);
    expect(expanded.isCollapsed(8)).toBe(false);
  });
});
