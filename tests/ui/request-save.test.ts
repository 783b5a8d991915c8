// @vitest-environment node
// A full save of a request against the real host: one batch writes the request, its body (form
// rows as JSON), headers and params in row order with their on/off state, and its auth; a later
// start loads all of it back; a statement that fails leaves the stored request exactly as it was.

import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { KeyValueRow, RequestRecord, RequestSave } from "../../ui/core";
import { captureConsoleErrors, loadCore, type Core } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlExecute, sqlSelect } from "./support/sql";

const on = (key: string, value = ""): KeyValueRow => ({ key, value, active: true });
const off = (key: string, value = ""): KeyValueRow => ({ key, value, active: false });

let home: string;
let host: HostProcess;
let core: Core;
let projectId: string;

beforeAll(async () => {
  home = mkdtempSync(path.join(tmpdir(), "ostrelan-ui-save-"));
  host = startHost({ configHome: home });
  core = await loadCore(host);
  projectId = (await core.projectController.createNewProject("Saving", "", "")).uid;
});
afterAll(async () => {
  await host.stop();
  rmSync(home, { recursive: true, force: true });
});

const FULL: RequestSave = {
  method: "POST",
  url: "https://api.test/items?page=2&q=a+b#top",
  params: [on("page", "2"), off("debug", "1"), on("q", "a b")],
  headers: [on("X-Trace", "t-1"), off("X-Off", "no"), on("accept", "application/json"), on("", "")],
  auth: { type: "apikey", key: "X-Key", value: "s3cr'et", in: "header" },
  body_type: "form-data",
  formFields: [on("name", "Zoë"), off("draft", "yes")],
};

async function storedRows(table: string, requestId: string) {
  return sqlSelect(host, `SELECT key, value, is_active FROM ${table} WHERE request_id = $1 ORDER BY rowid`, [
    requestId,
  ]);
}

async function storedRequest(requestId: string) {
  const [row] = await sqlSelect(
    host,
    "SELECT r.method, r.url, b.body_type, b.raw_data FROM requests r LEFT JOIN request_body b ON b.request_id = r.id WHERE r.id = $1",
    [requestId],
  );
  const auth = await sqlSelect(host, "SELECT auth_type, auth_data FROM request_auth WHERE request_id = $1", [
    requestId,
  ]);
  const headers = await storedRows("request_headers", requestId);
  const params = await storedRows("request_params", requestId);
  return { ...row, auth, headers, params };
}

const listOf = () => core.requestStore.getSnapshot().requestsByProject[projectId];

describe("saving", () => {
  it("writes everything in one batch, rows in order with their on/off state, form rows as JSON", async () => {
    const record = await core.requestController.createRequest(projectId, "Full", "GET");
    host.clearEvents();
    await expect(core.requestController.saveRequest(record.id, projectId, FULL)).resolves.toBe(true);

    expect(
      host
        .sent()
        .filter((c) => c.cmd !== "plugin:sql|load")
        .map((c) => c.cmd),
    ).toEqual(["plugin:sql|batch"]);
    expect(await storedRequest(record.id)).toEqual({
      method: "POST",
      url: FULL.url,
      body_type: "form-data",
      raw_data: JSON.stringify([
        { key: "name", value: "Zoë", active: true },
        { key: "draft", value: "yes", active: false },
      ]),
      auth: [{ auth_type: "apikey", auth_data: JSON.stringify({ key: "X-Key", value: "s3cr'et", in: "header" }) }],
      headers: [
        { key: "X-Trace", value: "t-1", is_active: 1 },
        { key: "X-Off", value: "no", is_active: 0 },
        { key: "accept", value: "application/json", is_active: 1 },
      ],
      params: [
        { key: "page", value: "2", is_active: 1 },
        { key: "debug", value: "1", is_active: 0 },
        { key: "q", value: "a b", is_active: 1 },
      ],
    });
    expect(listOf().find((r) => r.id === record.id)).toMatchObject({ ...FULL, body: expect.stringContaining('"Zoë"') });
  });

  it("a later save replaces the rows as a whole and leaves the parts it does not carry alone", async () => {
    const record = await core.requestController.createRequest(projectId, "Resaved", "GET");
    await core.requestController.saveRequest(record.id, projectId, FULL);
    await core.requestController.saveRequest(record.id, projectId, {
      url: "https://api.test/other",
      headers: [on("B", "2"), on("A", "1")],
      params: [],
    });
    const stored = await storedRequest(record.id);
    expect(stored.headers).toEqual([
      { key: "B", value: "2", is_active: 1 },
      { key: "A", value: "1", is_active: 1 },
    ]);
    expect(stored.params).toEqual([]);
    expect(stored).toMatchObject({
      method: "POST",
      url: "https://api.test/other",
      body_type: "form-data",
      auth: [{ auth_type: "apikey" }],
    });
  });

  it("a request without a body row gets one in the same batch", async () => {
    const record = await core.requestController.createRequest(projectId, "No body row", "GET");
    await sqlExecute(host, "DELETE FROM request_body WHERE request_id = $1", [record.id]);
    await core.requestController.saveRequest(record.id, projectId, { body_type: "json", body: '{"a":1}' });
    await core.requestController.saveRequest(record.id, projectId, { body: '{"a":2}' });
    expect(
      await sqlSelect(host, "SELECT body_type, raw_data FROM request_body WHERE request_id = $1", [record.id]),
    ).toEqual([{ body_type: "json", raw_data: '{"a":2}' }]);
  });

  it("a statement that fails leaves the stored request, its rows and the store as they were", async () => {
    const record = await core.requestController.createRequest(projectId, "Kept whole", "GET");
    await core.requestController.saveRequest(record.id, projectId, FULL);
    const before = await storedRequest(record.id);
    const listBefore = listOf();

    // The auth is written last, after the request, body, headers and params statements have run.
    await sqlExecute(host, "ALTER TABLE request_auth RENAME TO request_auth_away");
    const errors = captureConsoleErrors();
    try {
      const saved = await core.requestController.saveRequest(record.id, projectId, {
        method: "DELETE",
        url: "https://changed.test/",
        headers: [on("New", "1")],
        params: [on("n", "1")],
        body_type: "raw",
        body: "changed",
        auth: { type: "bearer", token: "t" },
      });
      expect(saved).toBe(false);
      expect(errors.mock.calls).toEqual([
        ["Failed to save request:", expect.stringMatching(/no such table: request_auth/)],
      ]);
    } finally {
      errors.mockRestore();
      await sqlExecute(host, "ALTER TABLE request_auth_away RENAME TO request_auth");
    }
    expect(await storedRequest(record.id)).toEqual(before);
    expect(listOf()).toBe(listBefore);
  });
});

describe("loading after a restart", () => {
  it("brings back every part of every request", async () => {
    const record = await core.requestController.createRequest(projectId, "Restarted", "GET");
    const withBearer: RequestSave = {
      ...FULL,
      auth: { type: "bearer", token: "tok" },
      body_type: "x-www-form-urlencoded",
    };
    await core.requestController.saveRequest(record.id, projectId, withBearer);
    const plain = await core.requestController.createRequest(projectId, "Plain", "GET");

    await host.stop();
    host = startHost({ configHome: home });
    core = await loadCore(host);

    const records = await core.requestController.getFullRequests(projectId);
    const loaded = records.find((r) => r.id === record.id);
    expect(loaded).toMatchObject({
      method: "POST",
      url: FULL.url,
      body_type: "x-www-form-urlencoded",
      params: FULL.params,
      headers: FULL.headers!.slice(0, 3),
      auth: { type: "bearer", token: "tok" },
      formFields: FULL.formFields,
    });
    expect(records.find((r) => r.id === plain.id)).toMatchObject({
      params: [],
      headers: [],
      auth: { type: "inherit" },
      formFields: [],
      body_type: "none",
      inheritedHeadersOff: [],
    });
    expect(listOf()).toEqual(records);

    // What the saved request sends once loaded: the URL as saved, the parts applied.
    expect(core.buildHttpRequest(loaded as RequestRecord)).toEqual({
      method: "POST",
      url: FULL.url,
      headers: {
        "X-Trace": "t-1",
        accept: "application/json",
        "Content-Type": "application/x-www-form-urlencoded",
        Authorization: "Bearer tok",
      },
      body: "name=Zo%C3%AB",
    });
  });

  it("a request saved before it had params shows its URL's query as rows", async () => {
    const id = "legacy-request";
    await sqlExecute(
      host,
      "INSERT INTO requests (id, project_id, name, method, url) VALUES ($1, $2, 'Old', 'GET', $3)",
      [id, projectId, "http://x.test/?a=1&b=two+words"],
    );
    const records = await core.requestController.getFullRequests(projectId);
    expect(records.find((r) => r.id === id)?.params).toEqual([on("a", "1"), on("b", "two words")]);
  });

  it("a failed load keeps the list the store holds", async () => {
    const listBefore = listOf();
    await sqlExecute(host, "ALTER TABLE request_params RENAME TO request_params_away");
    const errors = captureConsoleErrors();
    try {
      await expect(core.requestController.getFullRequests(projectId)).resolves.toEqual([]);
      expect(errors.mock.calls).toEqual([
        ["Failed to get requests:", expect.stringMatching(/no such table: request_params/)],
      ]);
    } finally {
      errors.mockRestore();
      await sqlExecute(host, "ALTER TABLE request_params_away RENAME TO request_params");
    }
    expect(listOf()).toBe(listBefore);
  });
});

describe("a project's first load", () => {
  /** A project with one request that has a header, of which the store holds nothing, as after a start. */
  async function unloadedProject(name: string) {
    const pid = (await core.projectController.createNewProject(name, "", "")).uid;
    const record = await core.requestController.createRequest(pid, "Waits", "GET");
    await core.requestController.saveRequest(record.id, pid, { headers: [on("A", "1")] });
    core.requestStore.forgetProject(pid);
    return { pid, record };
  }

  it("puts the list in the store at once, waiting for its parts, then lays them on, keeping a change made meanwhile", async () => {
    const { pid, record } = await unloadedProject("First load");
    const seen: unknown[] = [];
    const stop = core.requestStore.subscribe(() => {
      const list = core.requestStore.getSnapshot().requestsByProject[pid];
      if (!list) return;
      seen.push(list.map(({ name, partsPending, headers }) => ({ name, partsPending, headers })));
      if (seen.length === 1) core.requestStore.updateRequest({ id: record.id, project_id: pid, name: "Renamed" });
    });
    try {
      await core.requestController.getFullRequests(pid);
    } finally {
      stop();
    }
    expect(seen).toEqual([
      [{ name: "Waits", partsPending: true, headers: undefined }],
      [{ name: "Renamed", partsPending: true, headers: undefined }],
      [{ name: "Renamed", partsPending: undefined, headers: [on("A", "1")] }],
    ]);
  });

  it("leaves the list out of the store when the parts cannot be read", async () => {
    const { pid } = await unloadedProject("Parts unreadable");
    await sqlExecute(host, "ALTER TABLE request_headers RENAME TO request_headers_away");
    const errors = captureConsoleErrors();
    try {
      await expect(core.requestController.getFullRequests(pid)).resolves.toEqual([]);
      expect(errors.mock.calls).toEqual([
        ["Failed to get requests:", expect.stringMatching(/no such table: request_headers/)],
      ]);
    } finally {
      errors.mockRestore();
      await sqlExecute(host, "ALTER TABLE request_headers_away RENAME TO request_headers");
    }
    expect(core.requestStore.getSnapshot().requestsByProject[pid]).toBeUndefined();
  });
});
