// The sidebar filter: which requests a typed text lets through.

import { describe, expect, it } from "vitest";
import { filterRequests, matchesFilter } from "../../ui/screens/workspace/requestFilter";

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
