// @vitest-environment node
// The one number rule of JSON text and the editor's looser colouring of it, side by side on the
// texts where they part: the response tree must accept exactly the numbers JSON.parse accepts,
// and the editor must colour exactly what its colouring pattern matches.

import { describe, expect, it } from "vitest";
import { colouredNumberEnd, jsonNumberEnd } from "../../ui/core/jsonText/numbers";

const COLOURING_PATTERN = /^-?\d+(?:\.\d*)?(?:[eE][+\-]?\d+)?/;

function parsesAsNumber(text: string): boolean {
  try {
    return typeof JSON.parse(text) === "number";
  } catch {
    return false;
  }
}

function patternEnd(text: string): number {
  const match = COLOURING_PATTERN.exec(text);
  return match ? match[0].length : -1;
}

describe("numbers in JSON text", () => {
  // [what the case shows, text, end by the JSON grammar, end as coloured]; -1: no number there.
  it.each<[string, string, number, number]>([
    ["a lone zero", "0", 1, 1],
    ["sign, fraction and signed exponent", "-12.5e+3", 8, 8],
    ["zeros everywhere a part allows them", "-0.0e-0", 7, 7],
    ["letters after the number end it in both", "12abc", 2, 2],
    ["an exponent followed by a letter", "1E9x", 3, 3],
    ["leading zeros: JSON stops after the first", "007", 1, 3],
    ["a leading zero before a fraction", "01.5", 1, 4],
    ["a fraction without digits is no JSON number", "2.", -1, 2],
    ["an empty fraction before an exponent", "1.e5", -1, 4],
    ["an exponent letter without digits", "1e", -1, 1],
    ["an exponent sign without digits", "1e+", -1, 1],
    ["a minus alone", "-", -1, -1],
    ["a minus before a letter", "-x", -1, -1],
    ["a fraction without an integer part", ".5", -1, -1],
  ])("%s: %j", (_name, text, jsonEnd, colouredEnd) => {
    expect(jsonNumberEnd(text, 0)).toBe(jsonEnd);
    expect(colouredNumberEnd(text, 0)).toBe(colouredEnd);
    expect(jsonNumberEnd(text, 0) === text.length).toBe(parsesAsNumber(text));
    expect(colouredNumberEnd(text, 0)).toBe(patternEnd(text));
  });

  it("reads from the given position, not only from the start of the text", () => {
    const text = '{"a": 2., "b": -3.25}';
    expect(colouredNumberEnd(text, 6)).toBe(8);
    expect(jsonNumberEnd(text, 6)).toBe(-1);
    expect(jsonNumberEnd(text, 15)).toBe(20);
    expect(colouredNumberEnd(text, 15)).toBe(20);
  });
});
