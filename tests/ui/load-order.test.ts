// The order a project's list takes once it is loaded again, foreseen from what the store holds:
// loaded records as they are, requests created since the load after them, oldest first.

import { describe, expect, it } from "vitest";
import { inLoadOrder, type RequestRecord } from "../../ui/core";

// A record created since the load has no creation time yet; a loaded one has the file's.
const created = (name: string): RequestRecord => ({
  id: name,
  collection_id: null,
  project_id: "p",
  name,
  method: "GET",
  url: "",
});
const loaded = (name: string): RequestRecord => ({ ...created(name), created_at: "2026-01-01 00:00:00" });

describe("inLoadOrder", () => {
  it.each([
    ["nothing", [], []],
    ["only loaded records: unchanged", [loaded("a"), loaded("b")], ["a", "b"]],
    ["only new records: oldest first", [created("n2"), created("n1")], ["n1", "n2"]],
    [
      "new records in front: after the loaded ones, oldest first",
      [created("n2"), created("n1"), loaded("a"), loaded("b")],
      ["a", "b", "n1", "n2"],
    ],
  ])("%s", (_name, records, names) => {
    expect(inLoadOrder(records).map((record) => record.name)).toEqual(names);
  });

  it("hands back the same list when nothing would move", () => {
    const records = [loaded("a"), loaded("b")];
    expect(inLoadOrder(records)).toBe(records);
  });
});
