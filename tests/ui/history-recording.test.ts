// @vitest-environment node
// Recording sends in the history through the real host: a response, a failure and a cancel each
// make one entry (after the send, never in its way); a body past the kept size keeps only its
// metadata; the caps remove the oldest entries a small batch at a time; bodies without an entry
// are swept on the first load; clearing takes one project's history and no other's.

import { execFileSync } from "node:child_process";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { HistoryLimits } from "../../ui/core";
import { captureConsoleErrors, loadCore, type Core } from "./support/core";
import { closedPort } from "./support/echoServer";
import { startHeldServer, type HeldServer } from "./support/heldServer";
import { recordingOf, response, storedHistory } from "./support/history";
import { startHost, type HostProcess } from "./support/hostProcess";
import { DB, sqlExecute, sqlSelect } from "./support/sql";

let host: HostProcess;
let core: Core;
let server: HeldServer;

beforeAll(async () => {
  host = startHost();
  server = await startHeldServer();
  core = await loadCore(host);
});
afterAll(async () => {
  await server.close();
  await host.stop();
});

const newProject = async (name = "History") => (await core.projectController.createNewProject(name, "", "")).uid;

describe("each way a send ends", () => {
  it("a response: its status, reason, time, size in UTF-8 bytes, headers and body, linked to its request", async () => {
    const projectId = await newProject();
    const record = await core.requestController.createRequest(projectId, "Saved", "POST");
    const content = { method: "POST", url: `${server.url}/users`, body_type: "json", body: '{"a":1}' };
    const recording = recordingOf(core, projectId, content, [], record.id);
    await core.historyController.loadProject(projectId);
    const before = new Date().toISOString();
    const sending = core.requestController.executeRequest(
      { ...record, ...content },
      "send-1",
      recording.call,
      undefined,
      recording,
    );
    const held = await server.nextRequest();
    const answered = new Date().toISOString();
    held.answer(201, '{"name":"Zoë"}');
    await sending;
    // The send is answered before anything is recorded: the recording starts a turn later, so
    // the list shown has no entry yet when the response is handed over.
    expect(core.historyStore.getSnapshot().entriesByProject[projectId]).toEqual([]);
    await core.historyController.idle();
    expect(core.historyStore.getSnapshot().entriesByProject[projectId]).toHaveLength(1);

    const { entries, bodies } = await storedHistory(host, projectId);
    expect(entries).toEqual([
      expect.objectContaining({
        request_id: record.id,
        method: "POST",
        url: `${server.url}/users`,
        outcome: "response",
        status: 201,
        size: 15,
        body_bytes: 15,
        sent_at: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/),
      }),
    ]);
    // The time of sending, not of the answer.
    expect(String(entries[0].sent_at) >= before && String(entries[0].sent_at) <= answered).toBe(true);
    expect(bodies.map((b) => b.body)).toEqual(['{"name":"Zoë"}']);
    const opened = await core.historyController.openEntry(projectId, String(entries[0].id));
    expect(opened.response).toMatchObject({ status: 201, status_text: "Created", body: '{"name":"Zoë"}' });
    expect(opened.response?.headers["content-type"]).toBe("application/json");
    expect(opened.details.draft).toMatchObject({ method: "POST", bodyType: "json", body: '{"a":1}' });
    expect(opened.details.call).toEqual({
      url: `${server.url}/users`,
      headers: { "Content-Type": "application/json" },
      body: '{"a":1}',
    });
  });

  it.each([
    ["failed", "the host's text"],
    ["cancelled", "that it was cancelled"],
  ])("a send that %s keeps %s and no response", async (outcome) => {
    const errors = captureConsoleErrors();
    const projectId = await newProject();
    const record = await core.requestController.createRequest(projectId, "R", "GET");
    const url = outcome === "failed" ? `http://127.0.0.1:${await closedPort()}/x` : `${server.url}/held`;
    const recording = recordingOf(core, projectId, { method: "GET", url });
    const sending = core.requestController.executeRequest(
      { ...record, url },
      "send-2",
      recording.call,
      undefined,
      recording,
    );
    if (outcome === "cancelled") {
      await server.nextRequest();
      await core.requestController.cancelRequest("send-2");
    }
    const error = await sending.then(
      () => null,
      (reason: unknown) => String(reason),
    );
    await core.historyController.idle();
    errors.mockRestore();

    const { entries, bodies } = await storedHistory(host, projectId);
    expect(entries).toEqual([
      expect.objectContaining({ outcome, status: null, size: null, body_bytes: 0, request_id: null }),
    ]);
    expect(bodies).toEqual([]);
    const opened = await core.historyController.openEntry(projectId, String(entries[0].id));
    expect(opened.response).toBeNull();
    expect(opened.note).toBe(outcome === "failed" ? error?.replace(/^Error: /, "") : core.CANCELLED_TEXT);
  });
});

it("a recording that cannot be written is logged, and the send answers as if nothing happened", async () => {
  const errors = captureConsoleErrors();
  const projectId = await newProject();
  const record = await core.requestController.createRequest(projectId, "R", "GET");
  const url = `${server.url}/gone`;
  // A project that is not there: the entry's insert fails on its foreign key.
  const recording = { ...recordingOf(core, projectId, { method: "GET", url }), projectId: "no-such-project" };
  const sending = core.requestController.executeRequest(
    { ...record, url },
    "send-3",
    recording.call,
    undefined,
    recording,
  );
  (await server.nextRequest()).answer(200, "fine");
  await expect(sending).resolves.toMatchObject({ status: 200, body: "fine" });
  await core.historyController.idle();
  expect(errors.mock.calls.map((call) => call[0])).toEqual(["Failed to record the send in the history:"]);
  errors.mockRestore();
  expect(await sqlSelect(host, "SELECT id FROM history_entries WHERE url = $1", [url])).toEqual([]);
});

it("keeps a response's timing and its unverified certificate mark", async () => {
  const projectId = await newProject();
  const timing = {
    redirect_ms: 0,
    dns_ms: 0.125,
    connect_ms: 0.5,
    tls_ms: 3.25,
    wait_ms: 10,
    download_ms: 1.5,
    total_ms: 15.375,
    download_bytes: 2,
  };
  const entry = await core.historyController.write(
    recordingOf(core, projectId, { method: "GET", url: "https://127.0.0.1:9/" }),
    { kind: "response", response: response({ timing, tls_verified: false }) },
  );
  const opened = await core.historyController.openEntry(projectId, entry.id);
  expect(opened.response).toMatchObject({ timing, tls_verified: false });
});

// Ten megabytes through the bridge and the masking: allowed more time on a busy machine.
describe("a large body", () => {
  const max = () => core.MAX_KEPT_BODY_BYTES;
  it.each([
    ["a body of exactly the kept size in two-byte characters is kept", () => "é".repeat(max() / 2), true],
    ["a body one byte past it keeps only its metadata", () => `${"é".repeat(max() / 2)}x`, false],
  ])(
    "%s",
    async (_name, body, kept) => {
      const projectId = await newProject();
      const text = body();
      await core.historyController.write(recordingOf(core, projectId, { method: "GET", url: "http://127.0.0.1:9/" }), {
        kind: "response",
        response: response({ body: text }),
      });
      const [row] = await sqlSelect<Record<string, unknown>>(
        host,
        "SELECT id, size, body_bytes, (SELECT length(CAST(body AS BLOB)) FROM history_bodies WHERE entry_id = id) AS stored FROM history_entries WHERE project_id = $1",
        [projectId],
      );
      expect(row.size).toBe(new TextEncoder().encode(text).length);
      expect(row.body_bytes).toBe(kept ? row.size : 0);
      expect(row.stored).toBe(kept ? row.size : null);
      const opened = await core.historyController.openEntry(projectId, String(row.id));
      expect(opened.response?.status).toBe(200);
      expect(opened.note === null).toBe(kept);
      if (!kept) expect(opened.note).toMatch(/too large to keep/);
    },
    30_000,
  );

  it.each([
    ["a small body is kept", () => "ok", () => 7, true],
    [
      "a body of more characters than the limit keeps only its metadata",
      () => "x".repeat(max() + 1),
      () => max() + 1,
      false,
    ],
  ])("%s, its size the host's count of the bytes received", async (_name, body, size, kept) => {
    const projectId = await newProject();
    await core.historyController.write(recordingOf(core, projectId, { method: "GET", url: "http://127.0.0.1:9/" }), {
      kind: "response",
      response: response({ body: body(), kept: { size: size(), head: "" } }),
    });
    const { entries, bodies } = await storedHistory(host, projectId);
    expect(entries).toEqual([expect.objectContaining({ size: size(), body_bytes: kept ? 2 : 0 })]);
    expect(bodies.length).toBe(kept ? 1 : 0);
  });
});

/** `count` entries of the project written straight to the database, a second apart, oldest first. */
async function oldEntries(projectId: string, count: number, bodyBytes = 0): Promise<string[]> {
  const ids = Array.from({ length: count }, (_, i) => `${projectId}-old-${String(i).padStart(4, "0")}`);
  const statements = ids.flatMap((id, i) => [
    {
      query:
        "INSERT INTO history_entries (id, project_id, sent_at, method, url, outcome, status, body_bytes, details) VALUES ($1, $2, $3, 'GET', 'http://old/', 'response', 200, $4, '{}')",
      values: [id, projectId, new Date(Date.UTC(2020, 0, 1, 0, 0, i)).toISOString(), bodyBytes],
    },
    ...(bodyBytes > 0
      ? [{ query: "INSERT INTO history_bodies (entry_id, body) VALUES ($1, $2)", values: [id, "b".repeat(bodyBytes)] }]
      : []),
  ]);
  await host.call("plugin:sql|batch", { db: await host.call("plugin:sql|load", { db: DB }), statements });
  return ids;
}

const idsOf = async (projectId: string) =>
  (
    await sqlSelect<{ id: string }>(host, "SELECT id FROM history_entries WHERE project_id = $1 ORDER BY sent_at", [
      projectId,
    ])
  ).map((row) => row.id);

describe("the caps", () => {
  it("past 1,000 entries of a project, each recording removes at most 50 of the oldest", async () => {
    const projectId = await newProject();
    const other = await newProject("Other");
    const old = await oldEntries(projectId, 1100);
    const otherOld = await oldEntries(other, 20);
    const send = () =>
      core.historyController.write(recordingOf(core, projectId, { method: "GET", url: "http://127.0.0.1:9/new" }), {
        kind: "response",
        response: response(),
      });

    const first = await send();
    expect(await idsOf(projectId)).toEqual([...old.slice(50), first.id]);
    const second = await send();
    expect(await idsOf(projectId)).toEqual([...old.slice(100), first.id, second.id]);
    const third = await send();
    // 1,003 before this batch: three go, and the newest stay.
    expect(await idsOf(projectId)).toEqual([...old.slice(103), first.id, second.id, third.id]);
    expect(await idsOf(other)).toEqual(otherOld);
  });

  it("past the bytes of kept bodies in all, the oldest entries with a body go first, a batch at a time", async () => {
    const limits: HistoryLimits = { maxEntriesPerProject: 1000, maxBodyBytes: 100, batchSize: 2 };
    const controller = new core.HistoryController(new core.HistoryStore(), limits);
    // The other tests' bodies count too: start from none.
    await sqlExecute(host, "DELETE FROM history_entries");
    const projectId = await newProject();
    const old = await oldEntries(projectId, 6, 30);
    const bare = await oldEntries(await newProject("No bodies"), 3);
    const entry = await controller.write(recordingOf(core, projectId, { method: "GET", url: "http://127.0.0.1:9/" }), {
      kind: "response",
      response: response({ body: "n".repeat(40) }),
    });
    // 220 bytes kept: two of the oldest go in this batch, though three would have to.
    expect(await idsOf(projectId)).toEqual([...old.slice(2), entry.id]);
    await controller.prune(projectId);
    expect(await idsOf(projectId)).toEqual([...old.slice(4), entry.id]);
    const keptBytes = async () =>
      (await sqlSelect<{ kept: number }>(host, "SELECT SUM(body_bytes) AS kept FROM history_entries"))[0].kept;
    expect(await keptBytes()).toBe(100);
    await controller.prune(projectId);
    expect(await idsOf(projectId)).toEqual([...old.slice(4), entry.id]);
    // The next recording's body passes the limit again: its own batch of pruning sees it.
    const next = await controller.write(recordingOf(core, projectId, { method: "GET", url: "http://127.0.0.1:9/" }), {
      kind: "response",
      response: response({ body: "m".repeat(40) }),
    });
    expect(await idsOf(projectId)).toEqual([entry.id, next.id]);
    expect(await keptBytes()).toBe(80);
    // Entries without a body take no room and stay.
    expect((await sqlSelect(host, "SELECT id FROM history_entries WHERE body_bytes = 0")).map((r) => r.id)).toEqual(
      bare,
    );
  });
});

describe("the sweep and clearing", () => {
  it("the first load of a history sweeps out bodies without an entry", async () => {
    const projectId = await newProject();
    await core.historyController.write(recordingOf(core, projectId, { method: "GET", url: "http://127.0.0.1:9/" }), {
      kind: "response",
      response: response({ body: "kept" }),
    });
    // Another program, writing without the foreign keys the host turns on, left a body behind.
    const [dbPath] = execFileSync("find", [host.configHome, "-name", "ostrelan.db"], { encoding: "utf8" }).split("\n");
    execFileSync("sqlite3", [dbPath, "INSERT INTO history_bodies (entry_id, body) VALUES ('no-such-entry', 'loose')"]);
    const fresh = await loadCore(host);
    await fresh.historyController.loadProject(projectId);
    const bodies = await sqlSelect<{ entry_id: string }>(host, "SELECT entry_id FROM history_bodies");
    expect(bodies.map((b) => b.entry_id)).not.toContain("no-such-entry");
    expect((await storedHistory(host, projectId)).bodies.map((b) => b.body)).toEqual(["kept"]);
    core = await loadCore(host);
  });

  it("Clear history empties one project's history and its list, and leaves the others'", async () => {
    const projectId = await newProject();
    const other = await newProject("Other");
    const write = (id: string) =>
      core.historyController.write(recordingOf(core, id, { method: "GET", url: "http://127.0.0.1:9/" }), {
        kind: "response",
        response: response({ body: "x" }),
      });
    await write(projectId);
    const kept = await write(other);
    await core.historyController.loadProject(projectId);
    await core.historyController.clearProject(projectId);
    expect(core.historyStore.getSnapshot().entriesByProject[projectId]).toEqual([]);
    expect(await storedHistory(host, projectId)).toEqual({ entries: [], bodies: [] });
    expect(await idsOf(other)).toEqual([kept.id]);
  });
});
