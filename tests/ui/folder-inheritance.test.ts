// @vitest-environment node
// What a request inherits from the folders around it, as the effective request sends it: the
// nearest folder's auth (with "No Auth" stopping the search), headers merged by name in any case
// with the request's own row and its switch-offs winning, and folder variables resolving after
// the base and the environment, the innermost last.

import { describe, expect, it } from "vitest";
import {
  effectiveRequest,
  inheritanceFor,
  inheritedHeaderRows,
  NO_FOLDER_SETTINGS,
  scopesWithFolders,
  type FolderRecord,
  type FolderSettings,
  type KeyValueRow,
  type RequestAuth,
  type RequestContent,
  type VariableScope,
} from "../../ui/core";

const on = (key: string, value = ""): KeyValueRow => ({ key, value, active: true });
const off = (key: string, value = ""): KeyValueRow => ({ key, value, active: false });
const variable = (key: string, value: string) => ({ key, value, enabled: true, secret: false });
const bearer = (token: string): RequestAuth => ({ type: "bearer", token });

function folder(id: string, parent: string | null, settings: Partial<FolderSettings> = {}): FolderRecord {
  return {
    id,
    project_id: "p",
    parent_id: parent,
    name: id,
    sort_key: null,
    collapsed: false,
    ...NO_FOLDER_SETTINGS,
    ...settings,
    unreadable: null,
  };
}

const projectScopes: VariableScope[] = [
  { source: "Base", variables: [variable("host", "http://base.test"), variable("who", "base")] },
  { source: "Staging", variables: [variable("host", "https://staging.test"), variable("who", "staging")] },
];

/** The call a request in `folderId` makes, with its folders' settings and variables. */
function callIn(folders: FolderRecord[], folderId: string | null, content: Partial<RequestContent> = {}) {
  const inheritance = inheritanceFor(folders, folderId);
  return effectiveRequest(
    { method: "GET", url: "{{host}}/x", auth: { type: "inherit" }, ...content },
    scopesWithFolders(projectScopes, inheritance),
    { inheritance },
  ).call;
}

describe("auth", () => {
  // Outer folder "a" holds "b", which holds "c"; the request sits in "c".
  it.each<[string, RequestAuth, RequestAuth, RequestAuth, string | undefined, string | null]>([
    ["the nearest folder that sets one", bearer("outer"), bearer("middle"), { type: "inherit" }, "Bearer middle", "b"],
    [
      "inherit all the way up to the outermost",
      bearer("outer"),
      { type: "inherit" },
      { type: "inherit" },
      "Bearer outer",
      "a",
    ],
    ["a folder's No Auth stops the search", bearer("outer"), { type: "none" }, { type: "inherit" }, undefined, "b"],
    ["no folder sets one", { type: "inherit" }, { type: "inherit" }, { type: "inherit" }, undefined, null],
  ])("takes %s", (_, a, b, c, sent, from) => {
    const folders = [folder("a", null, { auth: a }), folder("b", "a", { auth: b }), folder("c", "b", { auth: c })];
    expect(callIn(folders, "c").headers.Authorization).toBe(sent);
    expect(inheritanceFor(folders, "c").authFrom).toBe(from);
  });

  it("leaves a request's own auth, No Auth included, alone", () => {
    const folders = [folder("a", null, { auth: bearer("folder") })];
    expect(callIn(folders, "a", { auth: bearer("mine") }).headers.Authorization).toBe("Bearer mine");
    expect(callIn(folders, "a", { auth: { type: "none" } }).headers.Authorization).toBeUndefined();
    // At the top level "Inherit" sends nothing.
    expect(callIn(folders, null).headers.Authorization).toBeUndefined();
  });

  it("resolves the inherited auth's variables like the request's own", () => {
    const folders = [
      folder("a", null, {
        auth: { type: "basic", username: "{{who}}", password: "{{pw}}" },
        variables: [variable("pw", "s3")],
      }),
    ];
    expect(callIn(folders, "a").headers.Authorization).toBe(`Basic ${btoa("staging:s3")}`);
  });
});

describe("headers", () => {
  const folders = [
    folder("a", null, { headers: [on("X-Team", "outer"), on("Accept", "text/plain"), off("X-Off", "never")] }),
    folder("b", "a", { headers: [on("x-team", "inner"), on("X-Trace", "{{who}}")] }),
  ];

  it.each<[string, Partial<RequestContent>, Record<string, string>, string[]]>([
    [
      "inner folder over outer by name in any case; switched-off folder rows stay home",
      {},
      { Accept: "text/plain", "x-team": "inner", "X-Trace": "staging" },
      ["X-Off"],
    ],
    [
      "the request's own sent header of the same name wins, in any case",
      { headers: [on("ACCEPT", "application/json")] },
      { ACCEPT: "application/json", "x-team": "inner" },
      ["Accept"],
    ],
    [
      "a switched-off own row does not shadow the inherited one",
      { headers: [off("Accept", "application/json")] },
      { Accept: "text/plain" },
      [],
    ],
    [
      "an inherited header switched off for this request",
      { inheritedHeadersOff: ["x-team"] },
      { Accept: "text/plain", "X-Trace": "staging" },
      ["x-team", "X-Team"],
    ],
  ])("%s", (_, content, sent, absent) => {
    const headers = callIn(folders, "b", content).headers;
    expect(headers).toMatchObject(sent);
    for (const name of absent) expect(headers).not.toHaveProperty(name);
  });

  it("names each inherited header's folder and fate for the Headers table", () => {
    const rows = inheritedHeaderRows(
      { headers: [on("accept", "x")], inheritedHeadersOff: ["x-trace"] },
      inheritanceFor(folders, "b"),
    );
    expect(rows.map(({ key, folderName, state }) => [key, folderName, state])).toEqual([
      ["Accept", "a", "overridden"],
      ["x-team", "b", "sent"],
      ["X-Trace", "b", "off"],
    ]);
  });

  it("an inherited header wins over the auth's, as a request's own header does", () => {
    const withAuthHeader = [folder("a", null, { headers: [on("Authorization", "Token t")], auth: bearer("b") })];
    expect(callIn(withAuthHeader, "a").headers.Authorization).toBe("Token t");
  });
});

describe("variables", () => {
  it("resolve base, then environment, then folders from the outermost in", () => {
    const folders = [
      folder("a", null, { variables: [variable("host", "http://outer.test"), variable("path", "a")] }),
      folder("b", "a", { variables: [variable("path", "b")] }),
    ];
    expect(callIn(folders, "b", { url: "{{host}}/{{path}}/{{who}}" }).url).toBe("http://outer.test/b/staging");
    expect(callIn(folders, "a", { url: "{{host}}/{{path}}" }).url).toBe("http://outer.test/a");
    expect(callIn(folders, null, { url: "{{host}}" }).url).toBe("https://staging.test");
  });

  it("keeps one scopes list per folder, so fields colouring names are not redrawn for nothing", () => {
    const folders = [folder("a", null, { variables: [variable("x", "1")] })];
    const inheritance = inheritanceFor(folders, "a");
    expect(inheritanceFor(folders, "a")).toBe(inheritance);
    expect(scopesWithFolders(projectScopes, inheritance)).toBe(scopesWithFolders(projectScopes, inheritance));
    expect(scopesWithFolders(projectScopes, inheritanceFor(folders, null))).toBe(projectScopes);
  });
});

describe("damaged trees", () => {
  it("cuts a loop of parents and skips a folder whose settings cannot be read", () => {
    const loop = [folder("a", "b", { headers: [on("X-A", "1")] }), folder("b", "a", { headers: [on("X-B", "2")] })];
    expect(callIn(loop, "a").headers).toMatchObject({ "X-A": "1", "X-B": "2" });

    const unreadable = {
      ...folder("b", "a", { auth: bearer("hidden") }),
      unreadable: "The stored variables cannot be read.",
    };
    const folders = [folder("a", null, { auth: bearer("outer") }), unreadable];
    expect(callIn(folders, "b").headers.Authorization).toBe("Bearer outer");
  });
});
