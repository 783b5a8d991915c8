// @vitest-environment node
// A project's folders through folderController against the real host: nested folders made,
// renamed, closed and moved, requests made inside folders and moved among them, all found the
// same after the stores are emptied and loaded again (as after a restart); a folder deleted with
// everything it holds, checked in the database; refusals leave the file as it was.

import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { loadCore, type Core } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlExecute, sqlSelect } from "./support/sql";

let host: HostProcess;
let core: Core;
let projectId: string;

beforeAll(async () => {
  host = startHost();
  core = await loadCore(host);
});
afterAll(() => host.stop());
beforeEach(async () => {
  projectId = (await core.projectController.createNewProject("Tree", "", "")).uid;
  await load();
});

async function load() {
  await core.folderController.loadFolders(projectId);
  await core.requestController.getRequests(projectId);
}

/** The tree as the stores hold it: one line per node, indented by depth, folders marked with "/" (and "+" when closed). */
function outline(): string[] {
  const folders = core.folderStore.getSnapshot().foldersByProject[projectId] ?? [];
  const requests = core.requestStore.getSnapshot().requestsByProject[projectId] ?? [];
  const lines = (nodes: ReturnType<Core["buildTree"]>): string[] =>
    nodes.flatMap((node) =>
      node.kind === "folder"
        ? [`${"  ".repeat(node.depth)}${node.folder.name}/${node.folder.collapsed ? "+" : ""}`, ...lines(node.children)]
        : [`${"  ".repeat(node.depth)}${node.request.name}`],
    );
  return lines(core.buildTree(folders, requests));
}

/** The tree read again from the database alone. */
async function reloadedOutline(): Promise<string[]> {
  core.folderStore.setFolders(projectId, []);
  core.requestStore.setRequests(projectId, []);
  await load();
  return outline();
}

const folderRef = (id: string) => ({ kind: "folder" as const, id });
const requestRef = (id: string) => ({ kind: "request" as const, id });

describe("building a tree", () => {
  it("makes nested folders and requests inside them, each after what its folder already holds", async () => {
    const auth = await core.folderController.createFolder(projectId, null, "Auth");
    const tokens = await core.folderController.createFolder(projectId, auth.id, "Tokens");
    await core.requestController.createRequest(projectId, "Login", "POST", auth.id);
    await core.requestController.createRequest(projectId, "Refresh", "POST", tokens.id);
    await core.requestController.createRequest(projectId, "Health", "GET");
    await core.folderController.createFolder(projectId, null);

    const expected = ["Auth/", "  Tokens/", "    Refresh", "  Login", "Health", "New Folder/"];
    expect(outline()).toEqual(expected);
    expect(await reloadedOutline()).toEqual(expected);
    expect(
      await sqlSelect(host, "SELECT name, parent_id FROM collections WHERE project_id = $1 ORDER BY sort_key", [
        projectId,
      ]),
    ).toEqual([
      { name: "Auth", parent_id: null },
      { name: "Tokens", parent_id: auth.id },
      { name: "New Folder", parent_id: null },
    ]);
  });

  it("renames a folder, and refuses a blank name leaving the stored one", async () => {
    const folder = await core.folderController.createFolder(projectId, null);
    await core.folderController.renameFolder(projectId, folder.id, "  Billing ");
    for (const blank of ["", "   "]) {
      await expect(core.folderController.renameFolder(projectId, folder.id, blank)).rejects.toThrow(
        "Give the folder a name",
      );
    }
    await expect(core.folderController.createFolder(projectId, null, " ")).rejects.toThrow("Give the folder a name");
    expect(await reloadedOutline()).toEqual(["Billing/"]);
  });

  it("keeps a folder closed across a reload, and opens a closed folder when one is made in it", async () => {
    const outer = await core.folderController.createFolder(projectId, null, "Outer");
    await core.requestController.createRequest(projectId, "Inside", "GET", outer.id);
    await core.folderController.setCollapsed(projectId, outer.id, true);
    expect(await reloadedOutline()).toEqual(["Outer/+", "  Inside"]);

    await core.folderController.createFolder(projectId, outer.id, "Made inside");
    expect(await reloadedOutline()).toEqual(["Outer/", "  Inside", "  Made inside/"]);
  });
});

describe("moving", () => {
  it("moves and reorders requests and folders, and the database gives the same tree back", async () => {
    const a = await core.folderController.createFolder(projectId, null, "A");
    const b = await core.folderController.createFolder(projectId, null, "B");
    const one = await core.requestController.createRequest(projectId, "one", "GET");
    const two = await core.requestController.createRequest(projectId, "two", "GET");
    expect(outline()).toEqual(["A/", "B/", "one", "two"]);

    const steps: Array<[string, () => Promise<void>, string[]]> = [
      [
        "a request into a folder",
        () => move(requestRef(one.id), { place: "into", folderId: a.id }),
        ["A/", "  one", "B/", "two"],
      ],
      [
        "a folder into another",
        () => move(folderRef(b.id), { place: "into", folderId: a.id }),
        ["A/", "  one", "  B/", "two"],
      ],
      [
        "a request before a folder",
        () => move(requestRef(two.id), { place: "before", item: folderRef(a.id) }),
        ["two", "A/", "  one", "  B/"],
      ],
      [
        "a folder before a request",
        () => move(folderRef(b.id), { place: "before", item: requestRef(one.id) }),
        ["two", "A/", "  B/", "  one"],
      ],
      [
        "a request after a folder, into another folder",
        () => move(requestRef(two.id), { place: "after", item: folderRef(b.id) }),
        ["A/", "  B/", "  two", "  one"],
      ],
      [
        "a folder back to the top level",
        () => move(folderRef(b.id), { place: "into", folderId: null }),
        ["A/", "  two", "  one", "B/"],
      ],
    ];
    for (const [what, step, expected] of steps) {
      await step();
      expect(outline(), what).toEqual(expected);
      expect(await reloadedOutline(), `${what}, reloaded`).toEqual(expected);
    }
  });

  it("writes only the moved row once items have keys", async () => {
    const first = await core.requestController.createRequest(projectId, "first", "GET");
    await core.requestController.createRequest(projectId, "second", "GET");
    const last = await core.requestController.createRequest(projectId, "last", "GET");
    const keys = async () =>
      new Map(
        (
          await sqlSelect<{ name: string; sort_key: string }>(
            host,
            "SELECT name, sort_key FROM requests WHERE project_id = $1",
            [projectId],
          )
        ).map((row) => [row.name, row.sort_key]),
      );
    const before = await keys();
    host.clearEvents();
    await move(requestRef(last.id), { place: "before", item: requestRef(first.id) });
    const after = await keys();
    expect(after.get("first")).toBe(before.get("first"));
    expect(after.get("second")).toBe(before.get("second"));
    expect(after.get("last")).not.toBe(before.get("last"));
    const batches = host.sent().filter((sent) => sent.cmd === "plugin:sql|batch");
    expect(batches.map((sent) => (sent.args.statements as unknown[]).length)).toEqual([1]);
    expect(outline()).toEqual(["last", "first", "second"]);
  });

  it("gives rows from before keys their keys once, keeping their order, when one of them moves", async () => {
    for (const name of ["old one", "old two", "old three"]) {
      await sqlExecute(
        host,
        "INSERT INTO requests (id, project_id, name, method, url) VALUES ($1, $2, $3, 'GET', '')",
        [core.newId(), projectId, name],
      );
    }
    await load();
    expect(outline()).toEqual(["old one", "old two", "old three"]);
    const three = core.requestStore.getSnapshot().requestsByProject[projectId].find((r) => r.name === "old three")!;
    await move(requestRef(three.id), {
      place: "after",
      item: requestRef(core.requestStore.getSnapshot().requestsByProject[projectId][0].id),
    });
    expect(await reloadedOutline()).toEqual(["old one", "old three", "old two"]);
    expect(
      await sqlSelect(host, "SELECT count(*) AS n FROM requests WHERE project_id = $1 AND sort_key IS NULL", [
        projectId,
      ]),
    ).toEqual([{ n: 0 }]);
  });

  it("refuses a folder into itself or a folder inside it, and changes nothing", async () => {
    const outer = await core.folderController.createFolder(projectId, null, "Outer");
    const inner = await core.folderController.createFolder(projectId, outer.id, "Inner");
    const stored = () =>
      sqlSelect(host, "SELECT id, parent_id, sort_key FROM collections WHERE project_id = $1 ORDER BY id", [projectId]);
    const before = await stored();
    for (const target of [
      { place: "into" as const, folderId: outer.id },
      { place: "into" as const, folderId: inner.id },
      { place: "before" as const, item: folderRef(inner.id) },
    ]) {
      await expect(move(folderRef(outer.id), target)).rejects.toThrow("A folder cannot go inside itself");
    }
    expect(await stored()).toEqual(before);
    expect(outline()).toEqual(["Outer/", "  Inner/"]);
  });

  function move(
    item: { kind: "folder" | "request"; id: string },
    target: Parameters<Core["folderController"]["moveItem"]>[2],
  ) {
    return core.folderController.moveItem(projectId, item, target);
  }
});

describe("deleting a folder", () => {
  it("takes its folders and the requests in all of them in one transaction, and nothing else", async () => {
    const auth = await core.folderController.createFolder(projectId, null, "Auth");
    const tokens = await core.folderController.createFolder(projectId, auth.id, "Tokens");
    const old = await core.folderController.createFolder(projectId, tokens.id, "Old");
    const other = await core.folderController.createFolder(projectId, null, "Other");
    const inside = [
      await core.requestController.createRequest(projectId, "Login", "POST", auth.id),
      await core.requestController.createRequest(projectId, "Refresh", "POST", tokens.id),
      await core.requestController.createRequest(projectId, "Legacy", "GET", old.id),
    ];
    await core.requestController.saveRequest(inside[1].id, projectId, {
      headers: [{ key: "X-Token", value: "1", active: true }],
    });
    await core.requestController.createRequest(projectId, "Kept", "GET", other.id);
    await core.requestController.createRequest(projectId, "Top", "GET");
    expect(core.folderController.contentsOf(projectId, auth.id)).toEqual({ folders: 2, requests: 3 });

    host.clearEvents();
    await core.folderController.deleteFolder(projectId, auth.id);
    expect(
      host
        .sent()
        .filter((sent) => sent.cmd.startsWith("plugin:sql|") && sent.cmd !== "plugin:sql|select")
        .map((s) => s.cmd),
    ).toEqual(["plugin:sql|batch"]);

    const ids = [auth.id, tokens.id, old.id];
    expect(await sqlSelect(host, `SELECT count(*) AS n FROM collections WHERE id IN ($1, $2, $3)`, ids)).toEqual([
      { n: 0 },
    ]);
    const requestIds = inside.map((r) => r.id);
    for (const table of ["requests", "request_body", "request_headers"]) {
      const column = table === "requests" ? "id" : "request_id";
      expect(
        await sqlSelect(host, `SELECT count(*) AS n FROM ${table} WHERE ${column} IN ($1, $2, $3)`, requestIds),
        table,
      ).toEqual([{ n: 0 }]);
    }
    expect(outline()).toEqual(["Other/", "  Kept", "Top"]);
    expect(await reloadedOutline()).toEqual(["Other/", "  Kept", "Top"]);
  });

  it("leaves everything as it was when the transaction fails part way", async () => {
    const doomed = await core.folderController.createFolder(projectId, null, "Doomed");
    await core.requestController.createRequest(projectId, "Inside", "GET", doomed.id);
    // A trigger stands in for a failure after the requests were deleted in the same batch.
    await sqlExecute(
      host,
      "CREATE TRIGGER refuse_folder_delete BEFORE DELETE ON collections BEGIN SELECT RAISE(ABORT, 'kept'); END",
    );
    try {
      await expect(core.folderController.deleteFolder(projectId, doomed.id)).rejects.toThrow("kept");
    } finally {
      await sqlExecute(host, "DROP TRIGGER refuse_folder_delete");
    }
    expect(await reloadedOutline()).toEqual(["Doomed/", "  Inside"]);
  });
});

describe("folder settings", () => {
  const folders = () => core.folderStore.getSnapshot().foldersByProject[projectId] ?? [];
  const stored = (id: string) =>
    sqlSelect(host, "SELECT headers, variables, auth_type, auth_data FROM collections WHERE id = $1", [id]);

  it("stores headers, variables and auth as typed, without the tables' blank rows, and reads them back", async () => {
    const folder = await core.folderController.createFolder(projectId, null, "Auth");
    expect(await stored(folder.id)).toEqual([
      { headers: "[]", variables: "[]", auth_type: "inherit", auth_data: "{}" },
    ]);

    await core.folderController.saveSettings(projectId, folder.id, {
      headers: [
        { key: "X-Team", value: "core", active: true },
        { key: "X-Off", value: "1", active: false },
        { key: "", value: "", active: true },
      ],
      variables: [
        { key: "token", value: "t-{{id}}", enabled: true, secret: true },
        { key: "", value: "", enabled: true },
      ],
      auth: { type: "bearer", token: "{{token}}" },
    });
    const expected = {
      headers: [
        { key: "X-Team", value: "core", active: true },
        { key: "X-Off", value: "1", active: false },
      ],
      // No secret column here: the value is kept as typed, never blanked into a store it cannot reach.
      variables: [{ key: "token", value: "t-{{id}}", enabled: true, secret: false }],
      auth: { type: "bearer", token: "{{token}}" },
    };
    expect(folders()[0]).toMatchObject(expected);
    await reloadedOutline();
    expect(folders()[0]).toMatchObject({ ...expected, unreadable: null });
  });

  it("reports settings it cannot read, passes nothing on from them and refuses to save over them", async () => {
    const folder = await core.folderController.createFolder(projectId, null, "Damaged");
    await sqlExecute(host, "UPDATE collections SET headers = 'not json', auth_type = 'bearer' WHERE id = $1", [
      folder.id,
    ]);
    await reloadedOutline();
    const [loaded] = folders();
    expect(loaded.unreadable).toBe("The stored variables cannot be read: the text is not JSON.");
    expect(core.inheritanceFor(folders(), folder.id).auth).toEqual({ type: "none" });
    await expect(
      core.folderController.saveSettings(projectId, folder.id, { headers: [], variables: [], auth: { type: "none" } }),
    ).rejects.toThrow("cannot be read");
    expect(await stored(folder.id)).toEqual([
      { headers: "not json", variables: "[]", auth_type: "bearer", auth_data: "{}" },
    ]);
  });

  it("gives a new request the auth of its folder, and keeps switched-off inherited headers through save and duplicate", async () => {
    const folder = await core.folderController.createFolder(projectId, null, "Auth");
    const request = await core.requestController.createRequest(projectId, "Login", "POST", folder.id);
    expect(await sqlSelect(host, "SELECT auth_type FROM request_auth WHERE request_id = $1", [request.id])).toEqual([
      { auth_type: "inherit" },
    ]);

    expect(await core.requestController.saveRequest(request.id, projectId, { inheritedHeadersOff: ["x-team"] })).toBe(
      true,
    );
    const copy = await core.requestController.duplicateRequest(request.id, projectId);
    expect(
      await sqlSelect(
        host,
        "SELECT name, inherited_headers_off FROM requests WHERE project_id = $1 ORDER BY sort_key",
        [projectId],
      ),
    ).toEqual([
      { name: "Login", inherited_headers_off: '["x-team"]' },
      { name: "Login copy", inherited_headers_off: '["x-team"]' },
    ]);
    await core.requestController.getFullRequests(projectId);
    const loaded = core.requestStore.getSnapshot().requestsByProject[projectId] ?? [];
    expect(loaded.map((r) => [r.id, r.auth, r.inheritedHeadersOff])).toEqual([
      [request.id, { type: "inherit" }, ["x-team"]],
      [copy.id, { type: "inherit" }, ["x-team"]],
    ]);
  });
});
