// @vitest-environment node
// Renaming, duplicating and deleting a request through the controller against the real host,
// checked in the database: a copy has every stored part of the original, sits right after it in
// memory and in the stored order, and is written whole or not at all; a rename is trimmed and a
// blank one never reaches the database; a delete leaves no row of the request in any table.

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { KeyValueRow, RequestRecord, RequestSave } from "../../ui/core";
import { captureConsoleErrors, loadCore, type Core } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlExecute, sqlSelect } from "./support/sql";

const on = (key: string, value = ""): KeyValueRow => ({ key, value, active: true });
const off = (key: string, value = ""): KeyValueRow => ({ key, value, active: false });
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

let host: HostProcess;
let core: Core;

beforeAll(async () => {
  host = startHost();
  core = await loadCore(host);
});
afterAll(() => host.stop());

async function newProject(name: string): Promise<string> {
  return (await core.projectController.createNewProject(name, "", "")).uid;
}

const listOf = (projectId: string) =>
  (core.requestStore.getSnapshot().requestsByProject[projectId] ?? []).map((record) => record.name);

/** The project's request names in the stored order, the order a load gives. */
// The order a reload gives: each folder's rows (the top level's first) laid out by their order
// keys.
async function storedOrder(projectId: string): Promise<string[]> {
  const rows = await sqlSelect<{ name: string; sort_key: string | null; collection_id: string | null }>(
    host,
    "SELECT name, sort_key, collection_id FROM requests WHERE project_id = $1 ORDER BY collection_id IS NOT NULL, collection_id, rowid",
    [projectId],
  );
  const folders = [...new Set(rows.map((row) => row.collection_id))];
  return folders.flatMap((folder) =>
    core.inKeyOrder(rows.filter((row) => row.collection_id === folder)).map((row) => row.name),
  );
}

/** Every row of each part table that belongs to the request, in stored order, without its own ids. */
async function storedParts(requestId: string) {
  const rowsOf = (table: string, columns: string) =>
    sqlSelect(host, `SELECT ${columns} FROM ${table} WHERE request_id = $1 ORDER BY rowid`, [requestId]);
  return {
    body: await rowsOf("request_body", "body_type, raw_data"),
    headers: await rowsOf("request_headers", "key, value, is_active"),
    params: await rowsOf("request_params", "key, value, is_active"),
    auth: await rowsOf("request_auth", "auth_type, auth_data"),
  };
}

async function storedRequest(requestId: string) {
  const [row] = await sqlSelect(
    host,
    "SELECT collection_id, project_id, name, method, url FROM requests WHERE id = $1",
    [requestId],
  );
  return row;
}

/** The ids of every row, in every table with a request_id column, that belongs to the request. */
async function rowsNaming(requestId: string): Promise<string[]> {
  const tables = await sqlSelect<{ name: string }>(
    host,
    "SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) c WHERE c.name = 'request_id')",
  );
  expect(tables.map((t) => t.name)).toEqual(
    expect.arrayContaining(["request_headers", "request_params", "request_body", "request_auth"]),
  );
  const found: string[] = [];
  for (const { name } of tables) {
    const rows = await sqlSelect(host, `SELECT 1 FROM ${name} WHERE request_id = $1`, [requestId]);
    if (rows.length > 0) found.push(name);
  }
  const own = await sqlSelect(host, "SELECT 1 FROM requests WHERE id = $1", [requestId]);
  return own.length > 0 ? ["requests", ...found] : found;
}

/** A request written by the controller with the given save, so every part is stored as the app stores it. */
async function savedRequest(projectId: string, name: string, save: RequestSave): Promise<RequestRecord> {
  const record = await core.requestController.createRequest(projectId, name, "GET");
  expect(await core.requestController.saveRequest(record.id, projectId, save)).toBe(true);
  return record;
}

describe("duplicating", () => {
  const shapes: Array<[shape: string, save: RequestSave | null, inFolder: boolean]> = [
    [
      "a form body with rows on and off, headers, params and an API key, in a folder",
      {
        method: "POST",
        url: "https://api.test/items?page=2&q=a+b",
        params: [on("page", "2"), off("debug", "1"), on("q", "a b")],
        headers: [on("X-Trace", "t-1"), off("X-Off", "no"), on("accept", "application/json")],
        auth: { type: "apikey", key: "X-Key", value: "s3cr'et", in: "header" },
        body_type: "form-data",
        formFields: [on("name", "Zoë"), off("draft", "yes")],
      },
      true,
    ],
    [
      "a JSON body and a bearer token",
      {
        method: "PUT",
        url: "http://127.0.0.1:9/things/{{id}}",
        headers: [on("Content-Type", "application/json")],
        auth: { type: "bearer", token: "{{token}}" },
        body_type: "json",
        body: '{"name": "kettle", "tags": ["a", "b"]}',
      },
      false,
    ],
    ["nothing but its name and method, as first created", null, false],
  ];

  it.each(shapes)("copies %s, every stored part, right after the original", async (_shape, save, inFolder) => {
    const projectId = await newProject("Copies");
    await core.requestController.createRequest(projectId, "Before", "GET");
    const original = save
      ? await savedRequest(projectId, "Original", save)
      : await core.requestController.createRequest(projectId, "Original", "DELETE");
    await core.requestController.createRequest(projectId, "After", "GET");
    if (inFolder) {
      await sqlExecute(host, "INSERT INTO collections (id, project_id, name) VALUES ($1, $2, 'Folder')", [
        `${projectId}-folder`,
        projectId,
      ]);
      await sqlExecute(host, "UPDATE requests SET collection_id = $1 WHERE id = $2", [
        `${projectId}-folder`,
        original.id,
      ]);
    }
    await core.requestController.getFullRequests(projectId);
    const loadedOriginal = core.requestStore.getSnapshot().requestsByProject[projectId][1];

    host.clearEvents();
    const copy = await core.requestController.duplicateRequest(original.id, projectId);
    const writes = host
      .sent()
      .map((c) => c.cmd)
      .filter((cmd) => cmd === "plugin:sql|execute" || cmd === "plugin:sql|batch");
    // The copy whole in one batch, then its place after the original in a second (the move a drag
    // makes).
    expect(writes).toEqual(["plugin:sql|batch", "plugin:sql|batch"]);

    expect(copy.id).toMatch(UUID);
    expect(copy.id).not.toBe(original.id);
    expect(await storedRequest(copy.id)).toEqual({
      ...(await storedRequest(original.id)),
      name: "Original copy",
    });
    expect((await storedRequest(copy.id))?.collection_id).toBe(inFolder ? `${projectId}-folder` : null);
    const parts = await storedParts(original.id);
    expect(await storedParts(copy.id)).toEqual(parts);
    expect(parts.body).toHaveLength(1);
    // The copied rows are rows of their own, each with a fresh id.
    const copiedIds = await sqlSelect<{ id: string }>(
      host,
      "SELECT id FROM request_headers WHERE request_id = $1 UNION ALL SELECT id FROM request_params WHERE request_id = $1 " +
        "UNION ALL SELECT id FROM request_auth WHERE request_id = $1 UNION ALL SELECT id FROM request_body WHERE request_id = $1",
      [copy.id],
    );
    for (const { id } of copiedIds) expect(id).toMatch(UUID);
    expect(new Set(copiedIds.map((row) => row.id)).size).toBe(copiedIds.length);

    // The record the store holds is the copy as a load would give it.
    expect(copy).toEqual({
      ...loadedOriginal,
      id: copy.id,
      sort_key: expect.any(String),
      name: "Original copy",
      created_at: copy.created_at,
    });
    expect(listOf(projectId)).toEqual(["Before", "Original", "Original copy", "After"]);
    expect(await storedOrder(projectId)).toEqual(
      inFolder ? ["Before", "After", "Original", "Original copy"] : ["Before", "Original", "Original copy", "After"],
    );
  });

  it("copies a copy after it, and leaves other projects' order alone", async () => {
    const first = await newProject("Mixed one");
    const second = await newProject("Mixed two");
    // Written in turns, so the rows of both projects are interleaved in the table.
    const a = await core.requestController.createRequest(first, "A", "GET");
    await core.requestController.createRequest(second, "X", "GET");
    await core.requestController.createRequest(first, "B", "GET");
    await core.requestController.createRequest(second, "Y", "GET");
    await core.requestController.getFullRequests(first);

    const copy = await core.requestController.duplicateRequest(a.id, first);
    await core.requestController.duplicateRequest(copy.id, first);
    await core.requestController.duplicateRequest(a.id, first);

    const expected = ["A", "A copy", "A copy", "A copy copy", "B"];
    expect(listOf(first)).toEqual(expected);
    expect(await storedOrder(first)).toEqual(expected);
    expect(await storedOrder(second)).toEqual(["X", "Y"]);
  });

  it("writes nothing and says so when the project has no such request", async () => {
    const projectId = await newProject("Missing");
    const other = await newProject("Elsewhere");
    const elsewhere = await core.requestController.createRequest(other, "Not here", "GET");
    await core.requestController.createRequest(projectId, "Here", "GET");
    const count = async () => (await sqlSelect(host, "SELECT id FROM requests")).length;
    const total = await count();
    const errors = captureConsoleErrors();
    try {
      for (const id of ["no-such-request", elsewhere.id]) {
        await expect(core.requestController.duplicateRequest(id, projectId)).rejects.toThrow(core.REQUEST_GONE_TEXT);
      }
    } finally {
      errors.mockRestore();
    }
    expect(await count()).toBe(total);
    expect(listOf(projectId)).toEqual(["Here"]);
  });

  it("leaves the database as it was when a statement of the copy fails", async () => {
    const projectId = await newProject("Failing copy");
    const original = await savedRequest(projectId, "First", {
      headers: [on("X-One", "1")],
      auth: { type: "bearer", token: "t" },
    });
    await core.requestController.createRequest(projectId, "Second", "GET");
    const rowids = () => sqlSelect(host, "SELECT rowid, id FROM requests ORDER BY rowid");
    const before = await rowids();
    await sqlExecute(host, "ALTER TABLE request_auth RENAME TO request_auth_away");
    const errors = captureConsoleErrors();
    try {
      await expect(core.requestController.duplicateRequest(original.id, projectId)).rejects.toMatch(/request_auth/);
    } finally {
      errors.mockRestore();
      await sqlExecute(host, "ALTER TABLE request_auth_away RENAME TO request_auth");
    }
    expect(await rowids()).toEqual(before);
    expect(await sqlSelect(host, "SELECT 1 FROM requests WHERE name = 'First copy'")).toEqual([]);
    expect(listOf(projectId)).toEqual(["Second", "First"]);
  });
});

describe("renaming", () => {
  const names: Array<[typed: string, stored: string | null]> = [
    ["Renamed", "Renamed"],
    ["  Spaced out \t", "Spaced out"],
    ["Zoë's ✓ “list”", "Zoë's ✓ “list”"],
    ["", null],
    ["   \t ", null],
  ];

  it.each(names)("renaming to %j stores %j (null: refused, nothing written)", async (typed, stored) => {
    const projectId = await newProject("Renames");
    const record = await core.requestController.createRequest(projectId, "Old name", "GET");
    host.clearEvents();
    const rename = core.requestController.renameRequest(record.id, projectId, typed);
    if (stored === null) {
      await expect(rename).rejects.toThrow(core.REQUEST_NAME_REQUIRED_TEXT);
      expect(host.sent()).toEqual([]);
    } else {
      await expect(rename).resolves.toBe(stored);
    }
    const expected = stored ?? "Old name";
    expect((await storedRequest(record.id))?.name).toBe(expected);
    expect(listOf(projectId)).toEqual([expected]);
    await core.requestController.getFullRequests(projectId);
    expect(listOf(projectId)).toEqual([expected]);
  });

  it("renames only the request of that project", async () => {
    const projectId = await newProject("Rename here");
    const other = await newProject("Rename elsewhere");
    const elsewhere = await core.requestController.createRequest(other, "Theirs", "GET");
    await core.requestController.renameRequest(elsewhere.id, projectId, "Taken over");
    expect((await storedRequest(elsewhere.id))?.name).toBe("Theirs");
  });
});

describe("deleting", () => {
  it("removes the request and every part of it, from every table, and from the store", async () => {
    const projectId = await newProject("Deletes");
    const keep = await savedRequest(projectId, "Keep", { headers: [on("X-Keep", "1")], body_type: "json", body: "{}" });
    const gone = await savedRequest(projectId, "Gone", {
      url: "http://api.test/?a=1",
      params: [on("a", "1"), off("b", "2")],
      headers: [on("X-Gone", "1"), off("X-Also", "2")],
      auth: { type: "basic", username: "u", password: "p" },
      body_type: "x-www-form-urlencoded",
      formFields: [on("k", "v")],
    });
    expect(await rowsNaming(gone.id)).toEqual(
      expect.arrayContaining(["requests", "request_headers", "request_params", "request_body", "request_auth"]),
    );
    const kept = await storedParts(keep.id);

    await core.requestController.deleteRequest(gone.id, projectId);

    expect(await rowsNaming(gone.id)).toEqual([]);
    expect(listOf(projectId)).toEqual(["Keep"]);
    expect(await storedParts(keep.id)).toEqual(kept);
    await core.requestController.getFullRequests(projectId);
    expect(listOf(projectId)).toEqual(["Keep"]);
  });

  it("leaves a request of another project alone", async () => {
    const projectId = await newProject("Delete here");
    const other = await newProject("Delete elsewhere");
    const elsewhere = await core.requestController.createRequest(other, "Theirs", "GET");
    await core.requestController.deleteRequest(elsewhere.id, projectId);
    expect(await rowsNaming(elsewhere.id)).toEqual(["requests", "request_body", "request_auth"]);
  });
});
