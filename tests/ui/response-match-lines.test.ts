// Where a search match in a JSON body is shown: the tree line (and its key or value) for an
// offset of the body text, in objects the tree rearranges too, and none for a repeated key's
// dropped value; and the collapsed container that hides a line opened, with the line's place
// among the visible ones.

import { describe, expect, it } from "vitest";
import { CollapsedRanges } from "../../ui/screens/response/lines/CollapsedRanges";
import type { JsonLines } from "../../ui/screens/response/lines/JsonLines";
import { JsonLineScanner } from "../../ui/screens/response/lines/JsonLineScanner";
import { lineOfOffset, partAt } from "../../ui/screens/response/lines/lineOfOffset";
import { keyOf } from "../../ui/screens/response/lines/lineText";

function scan(body: string): JsonLines {
  const scanner = new JsonLineScanner(body);
  expect(scanner.run(() => false)).toBe("done");
  return scanner.lines();
}

describe("the line of a match", () => {
  it.each([
    ['{"name":"Ann","tags":["x",{"deep":[1]}]}', "deep", "deep", "key"],
    ['{"name":"Ann","tags":["x",{"deep":[1]}]}', "Ann", "name", "value"],
    ['{"b":1,"10":"ten","2":"two","a":{"1":"one"}}', "ten", "10", "value"],
    ['{"b":1,"10":"ten","2":"two","a":{"1":"one"}}', "two", "2", "value"],
    ['{"b":1,"10":"ten","2":"two","a":{"1":"one"}}', "one", "1", "value"],
    ['{"a":"first","a":"second"}', "second", "a", "value"],
    ['{"list":[true, -1.5e3, null]}', "1.5", null, "value"],
    ['{"esc\\"aped": "a \\"quoted\\" word"}', "word", 'esc"aped', "value"],
  ])("in %s, %s is on the line of key %s, in its %s", (body, marker, key, part) => {
    const lines = scan(body);
    const offset = body.indexOf(marker);
    const line = lineOfOffset(lines, offset);
    expect(line).toBeGreaterThanOrEqual(0);
    expect(keyOf(lines, line)).toBe(key);
    expect(partAt(lines, line, offset)).toBe(part);
  });

  it("is none for the value of a repeated key, which the tree drops", () => {
    const body = '{"a":"first","a":"second"}';
    expect(lineOfOffset(scan(body), body.indexOf("first"))).toBe(-1);
  });
});

describe("revealing a line", () => {
  // Lines: 0 {, 1 "a": {, 2 "x": 1, 3 }, 4 "b": [, 5 2, 6 3, 7 ], 8 }
  const lines = scan('{"a":{"x":1},"b":[2,3]}');
  const collapsed = CollapsedRanges.none.collapse(1, lines.closingLineOf(1)).collapse(4, lines.closingLineOf(4));

  it.each([
    [2, [4], 2],
    [6, [1], 4],
    [1, [1, 4], 1],
  ])("shows line %i: the collapsed containers left are %j, and it is visible line %i", (line, left, visible) => {
    const revealed = collapsed.reveal(line);
    expect([1, 4].filter((header) => revealed.isCollapsed(header))).toEqual(left);
    expect(revealed.toVisible(line)).toBe(visible);
    expect(revealed.toFull(visible)).toBe(line);
  });
});
