// @vitest-environment node
// Requests through requestController against the real host: creating, loading, the update
// statements built field by field, the body row updated or inserted, and the send flow through
// the real make_http_request to a loopback server, which never writes to the database.

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { captureConsoleErrors, loadCore, type Core } from "./support/core";
import { closedPort, startEchoServer, type EchoServer } from "./support/echoServer";
import { startHost, type HostProcess, type SentCommand } from "./support/hostProcess";
import { sqlExecute, sqlSelect } from "./support/sql";

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const INSERT_BODY = "INSERT INTO request_body (id, request_id, body_type, raw_data) VALUES ($1, $2, $3, $4)";
const SELECT_BODY_ID = "SELECT id FROM request_body WHERE request_id = $1";

let host: HostProcess;
let core: Core;
let server: EchoServer;
let projectId: string;

beforeAll(async () => {
  host = startHost();
  server = await startEchoServer();
  core = await loadCore(host);
  projectId = (await core.projectController.createNewProject("Requests", "", "")).uid;
});
afterAll(async () => {
  await server.close();
  await host.stop();
});

/** Database commands sent since the last clear, without loads, as [command, query, values]. */
function statements(): Array<[string, unknown, unknown]> {
  return host
    .sent()
    .filter((c: SentCommand) => c.cmd.startsWith("plugin:sql|") && c.cmd !== "plugin:sql|load")
    .map((c) => [c.cmd.slice("plugin:sql|".length), c.args.query, c.args.values]);
}

async function bodyRow(requestId: string) {
  return sqlSelect<{ body_type: string; raw_data: string | null }>(
    host,
    "SELECT body_type, raw_data FROM request_body WHERE request_id = $1",
    [requestId],
  );
}

async function requestRow(requestId: string) {
  const [row] = await sqlSelect(host, "SELECT name, method, url FROM requests WHERE id = $1", [requestId]);
  return row;
}

const listOf = (project: string) => core.requestStore.getSnapshot().requestsByProject[project];

describe("creating and loading", () => {
  it("creates the request and its body row after what its folder holds, and puts the record first in the store", async () => {
    const older = await core.requestController.createRequest(projectId, "Older", "GET");
    host.clearEvents();
    const record = await core.requestController.createRequest(projectId, "Create user", "POST");

    expect(record).toEqual({
      id: record.id,
      project_id: projectId,
      name: "Create user",
      method: "POST",
      url: "",
      collection_id: null,
      sort_key: "a1",
      auth: { type: "inherit" },
      inheritedHeadersOff: [],
    });
    expect(older.sort_key).toBe("a0");
    expect(record.id).toMatch(UUID_V4);
    const calls = statements();
    // The key comes after the last key of the top level, read from the database.
    expect(calls).toEqual([
      ["select", expect.stringContaining("SELECT max(sort_key) AS last FROM"), [projectId, null]],
      [
        "execute",
        "INSERT INTO requests (id, collection_id, project_id, name, method, url, sort_key) VALUES ($1, $2, $3, $4, $5, $6, $7)",
        [record.id, null, projectId, "Create user", "POST", "", "a1"],
      ],
      ["execute", INSERT_BODY, [expect.stringMatching(UUID_V4), record.id, "none", null]],
      // A new request takes its auth from the folder it is in.
      [
        "execute",
        "INSERT INTO request_auth (id, request_id, auth_type, auth_data) VALUES ($1, $2, $3, $4)",
        [expect.stringMatching(UUID_V4), record.id, "inherit", "{}"],
      ],
    ]);
    expect((calls[2][2] as string[])[0]).not.toBe(record.id);
    expect(await bodyRow(record.id)).toEqual([{ body_type: "none", raw_data: null }]);
    expect(listOf(projectId).map((r) => r.id)).toEqual([record.id, older.id]);
  });

  it("loads the project's requests oldest first with their body, replacing the list", async () => {
    host.clearEvents();
    const rows = await core.requestController.getRequests(projectId);
    expect(statements()).toEqual([
      [
        "select",
        "SELECT r.*, rb.body_type, rb.raw_data as body FROM requests r LEFT JOIN request_body rb ON r.id = rb.request_id WHERE r.project_id = $1 ORDER BY r.rowid",
        [projectId],
      ],
    ]);
    expect(rows.map((r) => r.name)).toEqual(["Older", "Create user"]);
    expect(rows[0]).toEqual({
      id: rows[0].id,
      collection_id: null,
      project_id: projectId,
      name: "Older",
      method: "GET",
      url: "",
      sort_key: "a0",
      created_at: expect.stringMatching(/^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/),
      body_type: "none",
      body: null,
      response_filter: null,
      inheritedHeadersOff: [],
      settings: { timeoutMs: null, verifyCertificates: null, followRedirects: null },
    });
    expect(listOf(projectId)).toEqual(rows);
  });

  it("loads a request without a body row with a null body type and body", async () => {
    const record = await core.requestController.createRequest(projectId, "Bodiless", "GET");
    await sqlExecute(host, "DELETE FROM request_body WHERE request_id = $1", [record.id]);
    const rows = await core.requestController.getRequests(projectId);
    expect(rows.find((r) => r.id === record.id)).toMatchObject({ body_type: null, body: null });
  });

  it("keeps other projects' lists untouched", async () => {
    const other = (await core.projectController.createNewProject("Other", "", "")).uid;
    await core.requestController.getRequests(other);
    const otherList = listOf(other);
    await core.requestController.createRequest(projectId, "Another", "PUT");
    expect(listOf(other)).toBe(otherList);
    expect(otherList).toEqual([]);
  });
});

describe("updating", () => {
  it("a method change runs one UPDATE with two values and touches no body row", async () => {
    const record = await core.requestController.createRequest(projectId, "Method only", "GET");
    host.clearEvents();
    await core.requestController.updateRequestMethod(record.id, projectId, "DELETE");
    expect(statements()).toEqual([["execute", "UPDATE requests SET method = $1 WHERE id = $2", ["DELETE", record.id]]]);
    expect(await requestRow(record.id)).toEqual({ name: "Method only", method: "DELETE", url: "" });
    expect(listOf(projectId).find((r) => r.id === record.id)).toEqual({ ...record, method: "DELETE" });
  });

  it.each([
    [
      "all request fields and both body fields",
      { url: "http://x/a", name: "N", body_type: "json", method: "PATCH", body: "{}" },
      [
        [
          "execute",
          "UPDATE requests SET name = $1, method = $2, url = $3 WHERE id = $4",
          ["N", "PATCH", "http://x/a", "ID"],
        ],
        ["select", SELECT_BODY_ID, ["ID"]],
        [
          "execute",
          "UPDATE request_body SET raw_data = $1, body_type = $2 WHERE request_id = $3",
          ["{}", "json", "ID"],
        ],
      ],
      { name: "N", method: "PATCH", url: "http://x/a" },
      { body_type: "json", raw_data: "{}" },
    ],
    [
      "the url and the body type only",
      { body_type: "raw", url: "http://x/b" },
      [
        ["execute", "UPDATE requests SET url = $1 WHERE id = $2", ["http://x/b", "ID"]],
        ["select", SELECT_BODY_ID, ["ID"]],
        ["execute", "UPDATE request_body SET body_type = $1 WHERE request_id = $2", ["raw", "ID"]],
      ],
      { name: "Saved", method: "GET", url: "http://x/b" },
      { body_type: "raw", raw_data: null },
    ],
    [
      "an empty body on an existing body row",
      { body: "" },
      [
        ["select", SELECT_BODY_ID, ["ID"]],
        ["execute", "UPDATE request_body SET raw_data = $1 WHERE request_id = $2", ["", "ID"]],
      ],
      { name: "Saved", method: "GET", url: "" },
      { body_type: "none", raw_data: "" },
    ],
    [
      "a null body, which counts as present",
      { body: null },
      [
        ["select", SELECT_BODY_ID, ["ID"]],
        ["execute", "UPDATE request_body SET raw_data = $1 WHERE request_id = $2", [null, "ID"]],
      ],
      { name: "Saved", method: "GET", url: "" },
      { body_type: "none", raw_data: null },
    ],
    ["nothing at all", {}, [], { name: "Saved", method: "GET", url: "" }, { body_type: "none", raw_data: null }],
  ])("saving %s", async (_case, changes, expected, requestAfter, bodyAfter) => {
    const record = await core.requestController.createRequest(projectId, "Saved", "GET");
    host.clearEvents();
    await expect(core.requestController.updateRequest(record.id, projectId, changes)).resolves.toBe(true);
    const withId = JSON.parse(JSON.stringify(expected).replaceAll('"ID"', JSON.stringify(record.id)));
    expect(statements()).toEqual(withId);
    expect(await requestRow(record.id)).toEqual(requestAfter);
    expect(await bodyRow(record.id)).toEqual([bodyAfter]);
    expect(listOf(projectId).find((r) => r.id === record.id)).toEqual({ ...record, ...changes });
  });

  it.each([
    ["an empty body and its type", { body: "", body_type: "json" }, { body_type: "json", raw_data: null }],
    ["a body only", { body: "text" }, { body_type: "none", raw_data: "text" }],
    ["a body type only", { body_type: "raw" }, { body_type: "raw", raw_data: null }],
  ])("saving %s when the body row is missing inserts one", async (_case, changes, bodyAfter) => {
    const record = await core.requestController.createRequest(projectId, "Lost body", "POST");
    await sqlExecute(host, "DELETE FROM request_body WHERE request_id = $1", [record.id]);
    host.clearEvents();
    await expect(core.requestController.updateRequest(record.id, projectId, changes)).resolves.toBe(true);
    const calls = statements();
    expect(calls).toEqual([
      ["select", SELECT_BODY_ID, [record.id]],
      ["execute", INSERT_BODY, [expect.stringMatching(UUID_V4), record.id, bodyAfter.body_type, bodyAfter.raw_data]],
    ]);
    expect(await bodyRow(record.id)).toEqual([bodyAfter]);
  });

  it("an update of a record the store does not hold stores the list unchanged", async () => {
    const record = await core.requestController.createRequest(projectId, "Elsewhere", "GET");
    const before = listOf(projectId);
    await core.requestController.updateRequest(record.id, "no-such-project", { url: "http://x/" });
    expect(listOf("no-such-project")).toEqual([]);
    expect(listOf(projectId)).toBe(before);
  });
});

describe("sending", () => {
  it("passes null for an empty body and an empty headers object, and keeps the response in memory only", async () => {
    const record = await core.requestController.createRequest(projectId, "Send me", "GET");
    await core.requestController.getRequests(projectId);
    const loaded = listOf(projectId).find((r) => r.id === record.id);
    expect(loaded).toBeDefined();
    const edited = { ...loaded!, url: `${server.url}/things?x=1`, method: "POST", body: "", body_type: "json" };

    host.clearEvents();
    server.received.length = 0;
    const response = await core.requestController.executeRequest(edited);

    expect(host.sent()).toEqual([
      { cmd: "make_http_request", args: { method: "POST", url: `${server.url}/things?x=1`, headers: {}, body: null } },
    ]);
    expect(server.received).toHaveLength(1);
    expect(server.received[0]).toMatchObject({ method: "POST", url: "/things?x=1", body: "" });
    expect(server.received[0].headers["content-type"]).toBeUndefined();
    expect(response).toMatchObject({
      status: 201,
      status_text: "Created",
      body: JSON.stringify({ method: "POST", body: "" }),
      headers: expect.objectContaining({ "x-echo": "yes" }),
    });
    expect(typeof response.time_ms).toBe("number");

    expect(listOf(projectId).find((r) => r.id === record.id)).toEqual({ ...loaded, ...edited, response });
    expect(await requestRow(record.id)).toEqual({ name: "Send me", method: "GET", url: "" });
    expect(await bodyRow(record.id)).toEqual([{ body_type: "none", raw_data: null }]);

    await core.requestController.getRequests(projectId);
    expect(listOf(projectId).find((r) => r.id === record.id)).toEqual(loaded);
  });

  it("sends leftover body text even with the body type none", async () => {
    const record = await core.requestController.createRequest(projectId, "Leftover", "PUT");
    server.received.length = 0;
    host.clearEvents();
    await core.requestController.executeRequest({ ...record, url: server.url, body: "left over", body_type: "none" });
    expect(host.sent()[0].args.body).toBe("left over");
    expect(server.received.map((r) => [r.method, r.url, r.body])).toEqual([["PUT", "/", "left over"]]);
  });

  it("a failed send is logged with the host's text, fails with it, and leaves the store as it was", async () => {
    const record = await core.requestController.createRequest(projectId, "Nowhere", "GET");
    const port = await closedPort();
    const before = core.requestStore.getSnapshot();
    const errors = captureConsoleErrors();
    const failure = await core.requestController.executeRequest({ ...record, url: `http://127.0.0.1:${port}` }).then(
      () => "resolved",
      (error: unknown) => error,
    );
    expect(failure).toBe(`error sending request for url (http://127.0.0.1:${port}/): connection refused`);
    expect(errors.mock.calls).toEqual([["Failed to execute request:", failure]]);
    expect(core.requestStore.getSnapshot()).toBe(before);
    errors.mockRestore();
  });
});

describe("failures", () => {
  let errors: ReturnType<typeof captureConsoleErrors>;

  beforeAll(async () => {
    await sqlExecute(host, "ALTER TABLE requests RENAME TO requests_away");
    errors = captureConsoleErrors();
  });
  afterAll(async () => {
    errors.mockRestore();
    await sqlExecute(host, "ALTER TABLE requests_away RENAME TO requests");
  });

  const missingTable = expect.stringMatching(/^error returned from database: .*no such table: requests/);

  it.each([
    ["getRequests", () => core.requestController.getRequests(projectId), [], "Failed to get requests:"],
    [
      "updateRequestMethod",
      () => core.requestController.updateRequestMethod(listOf(projectId)[0].id, projectId, "HEAD"),
      undefined,
      "Failed to update request method:",
    ],
    [
      "updateRequest",
      () => core.requestController.updateRequest(listOf(projectId)[0].id, projectId, { url: "http://x/" }),
      false,
      "Failed to update request:",
    ],
  ])("%s logs, does not fail, and keeps the store", async (_op, run, result, line) => {
    errors.mockClear();
    const before = core.requestStore.getSnapshot();
    await expect(run()).resolves.toEqual(result);
    expect(errors.mock.calls).toEqual([[line, missingTable]]);
    expect(core.requestStore.getSnapshot()).toBe(before);
  });

  it("createRequest logs, fails with the host's text, and keeps the store", async () => {
    errors.mockClear();
    const before = core.requestStore.getSnapshot();
    const failure = await core.requestController.createRequest(projectId, "Nope", "GET").then(
      () => "resolved",
      (error: unknown) => error,
    );
    expect(failure).toEqual(missingTable);
    expect(errors.mock.calls).toEqual([["Failed to create request:", failure]]);
    expect(core.requestStore.getSnapshot()).toBe(before);
  });
});
