// @vitest-environment node
// RequestStore and the partial-update builder on their own.

import { describe, expect, it } from "vitest";
import { RequestStore, type RequestRecord } from "../../ui/core";
import { buildUpdate } from "../../ui/core/requests/updateStatements";

const record = (id: string, project = "p"): RequestRecord => ({
  id,
  project_id: project,
  name: id,
  method: "GET",
  url: "",
  collection_id: null,
});

describe("RequestStore", () => {
  it("adds first, sets a whole list, and keeps other projects' lists by identity", () => {
    const store = new RequestStore();
    store.addRequest(record("a"));
    store.addRequest(record("b"));
    store.addRequest(record("x", "q"));
    const qList = store.getSnapshot().requestsByProject.q;
    expect(store.getSnapshot().requestsByProject.p.map((r) => r.id)).toEqual(["b", "a"]);

    store.setRequests("p", [record("c")]);
    expect(store.getSnapshot().requestsByProject.p.map((r) => r.id)).toEqual(["c"]);
    expect(store.getSnapshot().requestsByProject.q).toBe(qList);
  });

  it("lays the changes over the matching record only, replacing it and the list", () => {
    const store = new RequestStore();
    store.setRequests("p", [record("a"), record("b")]);
    const before = store.getSnapshot().requestsByProject.p;
    store.updateRequest({ id: "b", project_id: "p", method: "POST", body: null, url: undefined });
    const after = store.getSnapshot().requestsByProject.p;
    expect(after).not.toBe(before);
    expect(after[0]).toBe(before[0]);
    expect(after[1]).toEqual({ ...record("b"), method: "POST", body: null });
    expect(before[1].method).toBe("GET");
  });

  it("stores an empty list for a project it did not hold, and notifies once per operation", () => {
    const store = new RequestStore();
    let notified = 0;
    store.subscribe(() => (notified += 1));
    store.updateRequest({ id: "a", project_id: "new", url: "x" });
    expect(store.getSnapshot().requestsByProject).toEqual({ new: [] });
    store.addRequest(record("a", "new"));
    store.setRequests("new", []);
    expect(notified).toBe(3);
    expect(Object.isFrozen(store.getSnapshot().requestsByProject)).toBe(true);
    expect(Object.isFrozen(store.getSnapshot().requestsByProject.new)).toBe(true);
  });
});

describe("buildUpdate", () => {
  const fields = [
    ["name", "name"],
    ["method", "method"],
    ["url", "url"],
  ] as const;

  it.each([
    [{ method: "PUT" }, "UPDATE requests SET method = $1 WHERE id = $2", ["PUT", "k"]],
    [{ url: "u", name: "n" }, "UPDATE requests SET name = $1, url = $2 WHERE id = $3", ["n", "u", "k"]],
    [
      { url: "", method: "GET", name: "" },
      "UPDATE requests SET name = $1, method = $2, url = $3 WHERE id = $4",
      ["", "GET", "", "k"],
    ],
    [{ name: null }, "UPDATE requests SET name = $1 WHERE id = $2", [null, "k"]],
  ])("%j builds %j", (changes, query, values) => {
    expect(buildUpdate("requests", fields, changes, "id", "k")).toEqual({ query, values });
  });

  it.each([[{}], [{ body: "x" }], [{ name: undefined }]])("%j builds nothing", (changes) => {
    expect(buildUpdate("requests", fields, changes, "id", "k")).toBeNull();
  });
});
