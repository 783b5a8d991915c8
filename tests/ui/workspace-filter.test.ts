// The sidebar filter: which requests a typed text lets through, and which folders of the tree
// stay shown around them.

import { describe, expect, it } from "vitest";
import { buildTree, type RequestRecord, type TreeNode } from "../../ui/core";
import { folder } from "./support/treeRecords";
import { filterRequests, filterTree, matchesFilter } from "../../ui/screens/workspace/requestFilter";

const users = { name: "List users", method: "GET", url: "https://api.example.com/v1/Users?page=2" };

describe("matchesFilter", () => {
  it.each([
    ["an empty filter", "", true],
    ["blanks only", "   ", true],
    ["part of the name", "list", true],
    ["the name in another case", "LIST USERS", true],
    ["the method", "get", true],
    ["part of the method", "ge", true],
    ["part of the URL", "example.com/v1", true],
    ["the URL's query in another case", "USERS?PAGE", true],
    ["blanks around a word", "  users  ", true],
    ["a word found nowhere", "orders", false],
    ["another method", "post", false],
    ["words in the wrong order", "users list", false],
  ])("%s", (_case, filter, expected) => {
    expect(matchesFilter(users, filter)).toBe(expected);
  });

  it("tolerates a record without a URL", () => {
    const loaded = { name: "Bare", method: "GET", url: null as unknown as string };
    expect(matchesFilter(loaded, "bare")).toBe(true);
    expect(matchesFilter(loaded, "http")).toBe(false);
  });
});

describe("filterRequests", () => {
  const list = [
    users,
    { name: "Create order", method: "POST", url: "https://api.example.com/v1/orders" },
    { name: "Delete user", method: "DELETE", url: "https://api.example.com/v1/users/7" },
  ];

  it("keeps the list's order and returns the list itself when nothing is filtered", () => {
    expect(filterRequests(list, "user").map((r) => r.name)).toEqual(["List users", "Delete user"]);
    expect(filterRequests(list, " ")).toBe(list);
  });
});

describe("filterTree", () => {
  const request = (name: string, folderId: string | null): RequestRecord => ({
    id: name,
    project_id: "p",
    collection_id: folderId,
    name,
    method: "GET",
    url: "",
  });
  // auth/ (closed) holds tokens/ with "Refresh token", and "Login"; empty/ holds nothing.
  const tree = buildTree(
    [folder("auth", null, true), folder("tokens", "auth"), folder("empty", null)],
    [request("Refresh token", "tokens"), request("Login", "auth"), request("Token info", null)],
  );
  const outline = (nodes: readonly TreeNode[]): string[] =>
    nodes.flatMap((node) =>
      node.kind === "folder"
        ? [`${"  ".repeat(node.depth)}${node.folder.id}/`, ...outline(node.children)]
        : [`${"  ".repeat(node.depth)}${node.request.name}`],
    );

  it.each([
    [
      "a request deep inside keeps its folders, and only the items that match",
      "refresh",
      ["auth/", "  tokens/", "    Refresh token"],
    ],
    ["matches at several depths", "o", ["auth/", "  tokens/", "    Refresh token", "  Login", "Token info"]],
    ["a folder's own name is not matched", "empty", []],
    ["nothing", "zzz", []],
  ])("%s", (_case, text, expected) => {
    expect(outline(filterTree(tree, text))).toEqual(expected);
  });

  it("returns the tree itself when nothing is filtered, closed folders left as they are", () => {
    expect(filterTree(tree, "  ")).toBe(tree);
    const auth = filterTree(tree, "login")[0];
    expect(auth.kind === "folder" && auth.folder.collapsed).toBe(true);
  });
});
