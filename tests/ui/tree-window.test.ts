// The drawn part of a long tree: the rows of the tree as shown (folders open or closed), which
// rows reach into a stretch of the list, and the nested items drawn for some rows, with the
// space of the rows left out standing before and after them.

import { describe, expect, it } from "vitest";
import { buildTree, treeRows, type RequestRecord, type TreeRow } from "../../ui/core";
import { folder } from "./support/treeRecords";
import { drawnTree, rowsInView, type DrawnItem } from "../../ui/screens/workspace/treeWindow";

const request = (id: string, folderId: string | null): RequestRecord => ({
  id,
  project_id: "p",
  collection_id: folderId,
  name: id,
  method: "GET",
  url: "",
});

// a/ holds b/ (holding r1, r2) and r3; c/ (closed) holds r4; r5 is at the top level.
const tree = buildTree(
  [folder("a", null), folder("b", "a"), folder("c", null, true)],
  [request("r1", "b"), request("r2", "b"), request("r3", "a"), request("r4", "c"), request("r5", null)],
);
const rows = treeRows(tree, (f) => !f.collapsed);
const keys = (list: readonly TreeRow[]) => list.map((row) => row.key);

/** Rows of 10 px each: row i starts at 10 * i. */
const offset = (index: number) => 10 * index;

/** The drawn items as lines: key, then the space before it (and after its items, for a folder). */
function outline(items: readonly DrawnItem[], depth = 0): string[] {
  return items.flatMap((item) => [
    `${"  ".repeat(depth)}${rows[item.index].key} +${item.gapBefore}${item.items ? ` ..${item.gapAfter}` : ""}`,
    ...(item.items ? outline(item.items, depth + 1) : []),
  ]);
}

describe("tree rows", () => {
  it("lists an open folder's items after it and a closed one's not, each row knowing its folder and place", () => {
    expect(keys(rows)).toEqual(["f:a", "f:b", "r:r1", "r:r2", "r:r3", "f:c", "r:r5"]);
    expect(rows.map((row) => [row.parent, row.end, row.open])).toEqual([
      [-1, 5, true],
      [0, 4, true],
      [1, 3, false],
      [1, 4, false],
      [0, 5, false],
      [-1, 6, false],
      [-1, 7, false],
    ]);
    expect(rows.map((row) => `${row.position}/${row.siblings}`)).toEqual([
      "1/3",
      "1/2",
      "1/2",
      "2/2",
      "2/2",
      "2/3",
      "3/3",
    ]);
  });

  it("opens every folder when told to, as the filter does", () => {
    expect(keys(treeRows(tree, () => true))).toEqual(["f:a", "f:b", "r:r1", "r:r2", "r:r3", "f:c", "r:r4", "r:r5"]);
  });
});

describe("drawn tree", () => {
  it.each([
    [
      "every row",
      [0, 1, 2, 3, 4, 5, 6],
      ["f:a +0 ..0", "  f:b +0 ..0", "    r:r1 +0", "    r:r2 +0", "  r:r3 +0", "f:c +0", "r:r5 +0"],
      0,
    ],
    [
      "a row deep inside: with the folder rows it sits in, the rest as space",
      [3],
      ["f:a +0 ..10", "  f:b +0 ..0", "    r:r2 +10"],
      20,
    ],
    ["the last row alone: the whole tree above it as space", [6], ["r:r5 +60"], 0],
    ["an open folder none of whose items is drawn: their space goes after it", [0, 5], ["f:a +0", "f:c +40"], 10],
    ["rows far apart, given in any order", [6, 2], ["f:a +0 ..10", "  f:b +0 ..10", "    r:r1 +0", "r:r5 +10"], 0],
  ])("%s", (_case, wanted, expected, after) => {
    const drawn = drawnTree(rows, wanted, offset);
    expect(outline(drawn.items)).toEqual(expected);
    expect(drawn.gapAfter).toBe(after);
  });
});

describe("rows in view", () => {
  const starts = [0, 40, 80, 136, 176];
  it.each([
    ["the top", 0, 50, [0, 2]],
    ["a stretch inside one row", 90, 100, [2, 3]],
    ["a stretch ending where a row starts", 40, 80, [1, 2]],
    ["an empty stretch at a row", 100, 100, [2, 3]],
    ["past the end", 500, 600, [4, 4]],
  ])("%s", (_case, top, bottom, expected) => {
    expect(rowsInView(starts, top, bottom)).toEqual(expected);
  });
});
