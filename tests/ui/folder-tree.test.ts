// The pure parts of the folder tree: order keys, the tree built from flat rows, where a move
// lands (and which moves are refused), and what deleting a folder counts.

import { describe, expect, it } from "vitest";
import {
  NO_FOLDER_SETTINGS,
  buildTree,
  compareKeys,
  deleteFolderQuestion,
  folderContents,
  folderPath,
  GONE_TEXT,
  INTO_ITSELF_TEXT,
  inKeyOrder,
  keyAfter,
  moveRefusal,
  placeAt,
  planMove,
  type FolderRecord,
  type MoveTarget,
  type RequestRecord,
  type TreeItemRef,
  type TreeNode,
} from "../../ui/core";

function folder(id: string, parent: string | null, sortKey: string | null = null): FolderRecord {
  return {
    id,
    project_id: "p",
    parent_id: parent,
    name: id,
    sort_key: sortKey,
    collapsed: false,
    ...NO_FOLDER_SETTINGS,
    unreadable: null,
  };
}

function request(id: string, folderId: string | null, sortKey: string | null = null): RequestRecord {
  return { id, project_id: "p", collection_id: folderId, name: id, method: "GET", url: "", sort_key: sortKey };
}

/** The tree as one line per node: indentation by depth, folders marked with "/". */
function outline(nodes: readonly TreeNode[]): string[] {
  return nodes.flatMap((node) =>
    node.kind === "folder"
      ? [`${"  ".repeat(node.depth)}${node.folder.id}/`, ...outline(node.children)]
      : [`${"  ".repeat(node.depth)}${node.request.id}`],
  );
}

describe("order keys", () => {
  it("compares code unit by code unit, as the database does, not by locale", () => {
    const keys = ["a0", "Zz", "a0V", "b00", "a1", "aZ", "a"];
    expect([...keys].sort(compareKeys)).toEqual(["Zz", "a", "a0", "a0V", "a1", "aZ", "b00"]);
  });

  it("puts items without a key first in the order given, then the rest by key, equal keys as given", () => {
    const items = [
      { id: "k2", sort_key: "a2" },
      { id: "old1", sort_key: null },
      { id: "k1", sort_key: "a1" },
      { id: "twinA", sort_key: "a3" },
      { id: "old2", sort_key: undefined },
      { id: "twinB", sort_key: "a3" },
    ];
    expect(inKeyOrder(items).map((item) => item.id)).toEqual(["old1", "old2", "k1", "k2", "twinA", "twinB"]);
  });

  it("makes a key after the last one, and a first key when there is none", () => {
    let last: string | null = null;
    const made: string[] = [];
    for (let i = 0; i < 70; i++) made.push((last = keyAfter(last)));
    expect([...made].sort(compareKeys)).toEqual(made);
    expect(new Set(made).size).toBe(made.length);
  });

  const keyed = (...keys: Array<string | null>) => keys.map((sort_key, i) => ({ id: `s${i}`, sort_key }));

  it.each([
    ["first of increasing keys", keyed("a1", "a2"), 0],
    ["between two keys", keyed("a1", "a2"), 1],
    ["last", keyed("a1", "a2"), 2],
    ["into an empty folder", keyed(), 0],
    ["between keys a move made close together", keyed("a1", "a1V", "a1W"), 2],
  ])("places an item %s with one new key and nothing else rewritten", (_case, siblings, index) => {
    const { key, rekeyed } = placeAt(siblings, index);
    expect(rekeyed).toEqual([]);
    const order = [...siblings.map((s) => s.sort_key as string)];
    order.splice(index, 0, key);
    expect([...order].sort(compareKeys)).toEqual(order);
  });

  it.each([
    ["one item has no key", keyed("a1", null, "a3"), 1],
    ["none has a key", keyed(null, null), 2],
    ["two keys are equal", keyed("a1", "a1"), 1],
    ["keys are out of order", keyed("a2", "a1"), 0],
  ])("gives every item a fresh increasing key, once, when %s", (_case, siblings, index) => {
    const { key, rekeyed } = placeAt(siblings, index);
    const keyOf = new Map(siblings.map((s) => [s.id, s.sort_key]));
    for (const { item, key: fresh } of rekeyed) keyOf.set(item.id, fresh);
    const order = siblings.map((s) => keyOf.get(s.id) as string);
    order.splice(index, 0, key);
    expect(order.every((k) => typeof k === "string")).toBe(true);
    expect([...order].sort(compareKeys)).toEqual(order);
    expect(new Set(order).size).toBe(order.length);
    // Items whose key stays are not written.
    for (const { item } of rekeyed) expect(keyOf.get(item.id)).not.toBe(item.sort_key);
  });
});

describe("buildTree", () => {
  it.each<[string, FolderRecord[], RequestRecord[], string[]]>([
    ["an empty project", [], [], []],
    [
      "rows from before keys: folders by creation, then requests in load order",
      [folder("F1", null), folder("F2", null)],
      [request("r1", null), request("r2", "F1"), request("r3", null)],
      ["F1/", "  r2", "F2/", "r1", "r3"],
    ],
    [
      "folders and requests in one order by key, nested to any depth",
      [folder("A", null, "a2"), folder("B", "A", "a1"), folder("C", "B", "a0"), folder("D", null, "a0")],
      [request("top", null, "a1"), request("inA", "A", "a0"), request("inC", "C", "a1"), request("lastA", "A", "a3")],
      ["D/", "top", "A/", "  inA", "  B/", "    C/", "      inC", "  lastA"],
    ],
    [
      "keyed items after those without a key",
      [folder("new", null, "a0"), folder("old", null)],
      [request("created", null, "a1"), request("loaded", null)],
      ["old/", "loaded", "new/", "created"],
    ],
    [
      "a folder whose parent is gone, and a request whose folder is gone, at the top level",
      [folder("orphan", "gone"), folder("child", "orphan")],
      [request("lost", "gone"), request("kept", "child")],
      ["orphan/", "  child/", "    kept", "lost"],
    ],
    [
      "a loop of parents cut where it is found, every row shown once",
      [folder("X", "Y"), folder("Y", "X"), folder("Z", "X")],
      [request("inY", "Y")],
      ["X/", "  Z/", "Y/", "  inY"],
    ],
  ])("%s", (_case, folders, requests, expected) => {
    expect(outline(buildTree(folders, requests))).toEqual(expected);
  });

  it("names the folders from the top down to a folder", () => {
    const folders = [
      { ...folder("t", "a"), name: "Tokens" },
      { ...folder("a", null), name: "Auth" },
    ];
    expect(folderPath(folders, "t")).toEqual(["Auth", "Tokens"]);
    expect(folderPath(folders, null)).toEqual([]);
    expect(folderPath(folders, "gone")).toEqual([]);
  });
});

describe("moves", () => {
  // A/ (a0) holds B/ (a0) and r1 (a1); B/ holds C/ (a0); r2 (a1) and D/ (a2) are at the top.
  const folders = [folder("A", null, "a0"), folder("B", "A", "a0"), folder("C", "B", "a0"), folder("D", null, "a2")];
  const requests = [request("r1", "A", "a1"), request("r2", null, "a1")];
  const f = (id: string): TreeItemRef => ({ kind: "folder", id });
  const r = (id: string): TreeItemRef => ({ kind: "request", id });
  const into = (folderId: string | null): MoveTarget => ({ place: "into", folderId });
  const before = (item: TreeItemRef): MoveTarget => ({ place: "before", item });
  const after = (item: TreeItemRef): MoveTarget => ({ place: "after", item });

  const applied = (item: TreeItemRef, target: MoveTarget) => {
    const plan = planMove(folders, requests, item, target);
    const keyOf = (ref: TreeItemRef, own: string | null) =>
      ref.kind === item.kind && ref.id === item.id
        ? plan.sortKey
        : (plan.rekeyed.find((x) => x.item.kind === ref.kind && x.item.id === ref.id)?.sortKey ?? own);
    const moved = (ref: TreeItemRef) => ref.kind === item.kind && ref.id === item.id;
    return outline(
      buildTree(
        folders.map((x) => ({
          ...x,
          sort_key: keyOf(f(x.id), x.sort_key),
          parent_id: moved(f(x.id)) ? plan.parentId : x.parent_id,
        })),
        requests.map((x) => ({
          ...x,
          sort_key: keyOf(r(x.id), x.sort_key ?? null),
          collection_id: moved(r(x.id)) ? plan.parentId : x.collection_id,
        })),
      ),
    );
  };

  it.each<[string, TreeItemRef, MoveTarget, string[]]>([
    ["a request into a folder, last", r("r2"), into("C"), ["A/", "  B/", "    C/", "      r2", "  r1", "D/"]],
    ["a request to the top level", r("r1"), into(null), ["A/", "  B/", "    C/", "r2", "D/", "r1"]],
    ["a request before a folder", r("r2"), before(f("A")), ["r2", "A/", "  B/", "    C/", "  r1", "D/"]],
    [
      "a request after an item in another folder",
      r("r2"),
      after(f("B")),
      ["A/", "  B/", "    C/", "  r2", "  r1", "D/"],
    ],
    ["a folder with what it holds into another", f("B"), into("D"), ["A/", "  r1", "r2", "D/", "  B/", "    C/"]],
    ["a folder out to the top, before another", f("C"), before(f("D")), ["A/", "  B/", "  r1", "r2", "C/", "D/"]],
    [
      "a folder after a request in its own folder",
      f("B"),
      after(r("r1")),
      ["A/", "  r1", "  B/", "    C/", "r2", "D/"],
    ],
    ["an item before itself, where it stands", r("r2"), before(r("r2")), ["A/", "  B/", "    C/", "  r1", "r2", "D/"]],
    ["a folder into the folder it is in, last", f("B"), into("A"), ["A/", "  r1", "  B/", "    C/", "r2", "D/"]],
  ])("moves %s", (_case, item, target, expected) => {
    expect(applied(item, target)).toEqual(expected);
  });

  it.each<[string, TreeItemRef, MoveTarget, string | null]>([
    ["a folder into itself", f("A"), into("A"), INTO_ITSELF_TEXT],
    ["a folder into its child", f("A"), into("B"), INTO_ITSELF_TEXT],
    ["a folder into a folder two levels down", f("A"), into("C"), INTO_ITSELF_TEXT],
    ["a folder next to an item inside it", f("A"), before(f("C")), INTO_ITSELF_TEXT],
    ["a folder after a request inside it", f("A"), after(r("r1")), INTO_ITSELF_TEXT],
    ["a folder into its parent's sibling", f("B"), into("D"), null],
    ["a request into any folder", r("r2"), into("C"), null],
    ["an item that is gone", r("gone"), into(null), GONE_TEXT],
    ["into a folder that is gone", r("r2"), into("gone"), GONE_TEXT],
    ["next to an item that is gone", r("r2"), before(r("gone")), GONE_TEXT],
  ])("%s: %s", (_case, item, target, refusal) => {
    expect(moveRefusal(folders, requests, item, target)).toBe(refusal);
    if (refusal !== null) expect(() => planMove(folders, requests, item, target)).toThrow(refusal);
  });

  it("keys rows from before keys once, when an item is placed among them", () => {
    const plan = planMove([], [request("x", null), request("y", null), request("z", null)], r("z"), before(r("x")));
    expect(plan.parentId).toBeNull();
    expect(plan.rekeyed.map((e) => e.item.id)).toEqual(["x", "y"]);
    expect(compareKeys(plan.sortKey, plan.rekeyed[0].sortKey)).toBe(-1);
  });
});

describe("what a folder holds", () => {
  // Auth/ holds Tokens/ (which holds Old/) with requests at every level; Other/ holds one.
  const folders = [folder("auth", null), folder("tokens", "auth"), folder("old", "tokens"), folder("other", null)];
  const requests = [
    request("a1", "auth"),
    request("a2", "auth"),
    request("t1", "tokens"),
    request("o1", "old"),
    request("x1", "other"),
    request("top", null),
  ];

  it.each([
    ["auth", { folders: 2, requests: 4 }],
    ["tokens", { folders: 1, requests: 2 }],
    ["old", { folders: 0, requests: 1 }],
    ["other", { folders: 0, requests: 1 }],
  ])("%s", (id, contents) => {
    expect(folderContents(folders, requests, id)).toEqual(contents);
  });

  it.each([
    [{ folders: 2, requests: 14 }, 'Delete "Auth" with 2 folders and 14 requests?'],
    [{ folders: 1, requests: 1 }, 'Delete "Auth" with 1 folder and 1 request?'],
    [{ folders: 0, requests: 3 }, 'Delete "Auth" with 3 requests?'],
    [{ folders: 3, requests: 0 }, 'Delete "Auth" with 3 folders?'],
    [{ folders: 0, requests: 0 }, 'Delete "Auth"?'],
  ])("asks about %o", (contents, question) => {
    expect(deleteFolderQuestion("Auth", contents)).toBe(question);
  });
});
