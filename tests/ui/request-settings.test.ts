// @vitest-environment node
// A request's time limit, certificate check and redirects: the options a send passes to the host
// (the request's own beating the application's, damaged values never sent), a real send with
// them through the host, and the request's own settings kept through save and load, duplicate,
// the Ostrelan file and curl commands.

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { HttpSendOptions, ProjectDocument, RequestSettingOverrides, SettingValue } from "../../ui/core";
import { loadCore, type Core } from "./support/core";
import { startEchoServer, type EchoServer } from "./support/echoServer";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlExecute, sqlSelect } from "./support/sql";
import { fileOf, request } from "./support/transfer";

let host: HostProcess;
let core: Core;
let server: EchoServer;
let projectId: string;

beforeAll(async () => {
  host = startHost();
  core = await loadCore(host);
  server = await startEchoServer();
  projectId = (await core.projectController.createNewProject("Settings", "", "")).uid;
});
afterAll(async () => {
  await host.stop();
  await server.close();
});

const NONE: RequestSettingOverrides = { timeoutMs: null, verifyCertificates: null, followRedirects: null };
const APP = { request_timeout: 30000, ssl_verification: true, follow_redirects: true };
const sent = (timeoutMs: number, verifyCertificates: boolean, followRedirects: boolean): HttpSendOptions => ({
  timeoutMs,
  verifyCertificates,
  followRedirects,
  timing: true,
});

describe("the options of a send", () => {
  it.each<[string, Record<string, SettingValue>, Partial<RequestSettingOverrides> | undefined, HttpSendOptions]>([
    ["the application's settings alone", APP, undefined, sent(30000, true, true)],
    [
      "no override set",
      { request_timeout: 1500, ssl_verification: false, follow_redirects: false },
      NONE,
      sent(1500, false, false),
    ],
    ["the request's own time limit", APP, { ...NONE, timeoutMs: 250 }, sent(250, true, true)],
    ["the request's own 0: no limit", APP, { ...NONE, timeoutMs: 0 }, sent(0, true, true)],
    ["the request's own certificate check", APP, { ...NONE, verifyCertificates: false }, sent(30000, false, true)],
    ["the request's own redirects", APP, { ...NONE, followRedirects: false }, sent(30000, true, false)],
    [
      "an override of true over a setting of false",
      { ...APP, ssl_verification: false },
      { ...NONE, verifyCertificates: true },
      sent(30000, true, true),
    ],
    [
      "a stored time limit that is not a number",
      { ...APP, request_timeout: Number.NaN },
      NONE,
      sent(30000, true, true),
    ],
    ["a negative stored time limit", { ...APP, request_timeout: -5 }, NONE, sent(30000, true, true)],
    ["a fractional stored time limit", { ...APP, request_timeout: 2.5 }, NONE, sent(30000, true, true)],
    [
      "a stored time limit past the host's counter",
      { ...APP, request_timeout: 2 ** 31 },
      NONE,
      sent(30000, true, true),
    ],
    [
      "stored switches that are text",
      { ...APP, ssl_verification: "no", follow_redirects: "0" },
      NONE,
      sent(30000, true, true),
    ],
    ["settings never loaded", {}, undefined, sent(30000, true, true)],
    [
      "a damaged override",
      APP,
      { timeoutMs: -1, verifyCertificates: "x" as never, followRedirects: null },
      sent(30000, true, true),
    ],
  ])("%s", (_case, settings, overrides, expected) => {
    expect(core.sendOptions(settings, overrides)).toEqual(expected);
  });

  it("go into the host's arguments beside the call and the request id, and only when given", () => {
    const call = { method: "GET", url: "http://h.test/", headers: {}, body: null };
    expect(core.sendArgs(call)).toEqual(call);
    expect(core.sendArgs(call, "r-1", sent(5, false, false))).toEqual({
      ...call,
      requestId: "r-1",
      timeoutMs: 5,
      verifyCertificates: false,
      followRedirects: false,
      timing: true,
    });
  });

  it("are sent through the host to a loopback server, which answers as always", async () => {
    const record = await core.requestController.createRequest(projectId, "Options", "GET");
    host.clearEvents();
    const options = sent(5000, false, false);
    const response = await core.requestController.executeRequest(
      { ...record, url: `${server.url}/options`, settings: { ...NONE, timeoutMs: 5000 } },
      "send-1",
      undefined,
      options,
    );
    expect(response.status).toBe(201);
    expect(server.received.at(-1)?.url).toBe("/options");
    const [call] = host.sent().filter((c) => c.cmd === "make_http_request");
    expect(call.args).toMatchObject({ requestId: "send-1", ...options });
    // The request's own settings go into the store with the response, as typed.
    const stored = core.requestStore.getSnapshot().requestsByProject[projectId].find((r) => r.id === record.id);
    expect(stored?.settings).toEqual({ ...NONE, timeoutMs: 5000 });
  });
});

describe("the request's own settings, stored", () => {
  const columns = async (id: string) =>
    (
      await sqlSelect(host, "SELECT timeout_ms, verify_certificates, follow_redirects FROM requests WHERE id = $1", [
        id,
      ])
    )[0];

  it.each<[string, RequestSettingOverrides, unknown[]]>([
    ["all three", { timeoutMs: 1200, verifyCertificates: false, followRedirects: true }, [1200, 0, 1]],
    ["one, the others the application's", { ...NONE, followRedirects: false }, [null, null, 0]],
    ["none", NONE, [null, null, null]],
  ])("save and load back: %s", async (_case, settings, stored) => {
    const record = await core.requestController.createRequest(projectId, "Saved", "GET");
    expect(await core.requestController.saveRequest(record.id, projectId, { url: "http://h.test/", settings })).toBe(
      true,
    );
    expect(Object.values(await columns(record.id))).toEqual(stored);
    const loaded = await core.requestController.getFullRequests(projectId);
    expect(loaded.find((r) => r.id === record.id)?.settings).toEqual(settings);
  });

  it("a save without them leaves them as stored", async () => {
    const record = await core.requestController.createRequest(projectId, "Kept", "GET");
    const settings = { timeoutMs: 0, verifyCertificates: true, followRedirects: null };
    await core.requestController.saveRequest(record.id, projectId, { settings });
    await core.requestController.saveRequest(record.id, projectId, { url: "http://other.test/" });
    expect(Object.values(await columns(record.id))).toEqual([0, 1, null]);
  });

  it("cells that are not what the columns hold read as the application's setting", async () => {
    const record = await core.requestController.createRequest(projectId, "Damaged", "GET");
    await sqlExecute(
      host,
      "UPDATE requests SET timeout_ms = -3, verify_certificates = 'yes', follow_redirects = 2 WHERE id = $1",
      [record.id],
    );
    const loaded = await core.requestController.getFullRequests(projectId);
    expect(loaded.find((r) => r.id === record.id)?.settings).toEqual(NONE);
  });

  it("a copy carries them", async () => {
    const record = await core.requestController.createRequest(projectId, "Original", "GET");
    const settings = { timeoutMs: 750, verifyCertificates: false, followRedirects: false };
    await core.requestController.saveRequest(record.id, projectId, { settings });
    const copy = await core.requestController.duplicateRequest(record.id, projectId);
    expect(copy.settings).toEqual(settings);
    expect(Object.values(await columns(copy.id))).toEqual([750, 0, 0]);
  });
});

describe("the Ostrelan project file", () => {
  const project = (settings?: RequestSettingOverrides): ProjectDocument => ({
    name: "Carried",
    description: "",
    variables: [],
    environments: [],
    items: [request("Own", { url: "http://h.test/", ...(settings ? { settings } : {}) }), request("Plain", {})],
  });

  it("carries them through export, import into the database and export again", async () => {
    const settings = { timeoutMs: 4000, verifyCertificates: false, followRedirects: null };
    const text = core.exportOstrelan(project(settings));
    expect(JSON.parse(text).project.items.map((item: { settings?: unknown }) => item.settings)).toEqual([
      settings,
      undefined,
    ]);
    await core.transferController.openFiles([fileOf("carried.ostrelan.json", text)]);
    await core.transferController.confirmImport(() => "#4a90d9");
    const state = core.transferStore.getSnapshot().import;
    if (state.step !== "done") throw new Error(`the import ended ${JSON.stringify(state)}`);
    const { doc } = await core.transferController.prepareExport(state.projects[0].project);
    expect(doc).toEqual(project(settings));
    expect(core.exportOstrelan(doc)).toBe(text);
    core.transferController.closeImport();
  });

  it("reads a file written before requests had settings", () => {
    const text = core.exportOstrelan(project());
    expect(text).not.toContain('"settings"');
    const [doc] = core.parseImport([fileOf("old.ostrelan.json", text)]).projects;
    expect(doc).toEqual(project());
  });

  it.each([
    ["not an object", [], "The field project.items[0].settings should be an object, but it is a list."],
    ["a time limit in text", { timeoutMs: "30" }, "project.items[0].settings.timeoutMs should be a whole number"],
    ["a negative time limit", { timeoutMs: -1 }, "project.items[0].settings.timeoutMs should be a whole number"],
    ["a fractional time limit", { timeoutMs: 1.5 }, "project.items[0].settings.timeoutMs should be a whole number"],
    [
      "a switch of 0",
      { verifyCertificates: 0 },
      "project.items[0].settings.verifyCertificates should be true or false",
    ],
    [
      "a switch in text",
      { followRedirects: "true" },
      "project.items[0].settings.followRedirects should be true or false",
    ],
  ])("refuses settings that are %s, naming the field", (_case, settings, message) => {
    const file = JSON.parse(core.exportOstrelan(project()));
    file.project.items[0].settings = settings;
    expect(() => core.parseImport([fileOf("bad.ostrelan.json", file)])).toThrow(message);
  });
});

describe("curl commands", () => {
  it.each<[string, string, RequestSettingOverrides, string[]]>([
    ["none of them", "curl http://h.test/", NONE, []],
    [
      "-k, -L and -m",
      "curl -k -L -m 20 http://h.test/",
      { timeoutMs: 20000, verifyCertificates: false, followRedirects: true },
      [],
    ],
    [
      "the long names",
      "curl --insecure --location --max-time 2.5 http://h.test/",
      { timeoutMs: 2500, verifyCertificates: false, followRedirects: true },
      [],
    ],
    [
      "a cluster and an attached value",
      "curl -sLkm0.25 http://h.test/",
      { timeoutMs: 250, verifyCertificates: false, followRedirects: true },
      ["-s"],
    ],
    ["--max-time=", "curl --max-time=0 http://h.test/", { ...NONE, timeoutMs: 0 }, []],
    ["a time limit curl would refuse", "curl --max-time soon http://h.test/", NONE, ["--max-time soon"]],
  ])("a pasted command's %s", (_case, command, settings, ignored) => {
    const parsed = core.parseCurl(command);
    expect(parsed?.settings).toEqual(settings);
    expect(parsed?.ignored).toEqual(ignored);
  });

  it.each<[string, Omit<HttpSendOptions, "timing">, string[]]>([
    ["the defaults", { timeoutMs: 30000, verifyCertificates: true, followRedirects: true }, ["-L", "--max-time 30"]],
    ["no limit, no check, no redirects", { timeoutMs: 0, verifyCertificates: false, followRedirects: false }, ["-k"]],
    [
      "a limit of a fraction of a second",
      { timeoutMs: 1500, verifyCertificates: true, followRedirects: false },
      ["--max-time 1.5"],
    ],
  ])("Copy as cURL writes %s, and a paste of the copy reads them back", (_case, send, flags) => {
    const command = core.toCurl({ method: "GET", url: "http://h.test/" }, { send });
    expect(command.split(" \\\n  ").slice(1)).toEqual(flags);
    const back = core.parseCurl(command)?.settings;
    expect(back?.verifyCertificates ?? true).toBe(send.verifyCertificates);
    expect(back?.timeoutMs ?? 0).toBe(send.timeoutMs);
    // curl does not follow without -L; the paste leaves that to the application's setting.
    expect(back?.followRedirects).toBe(send.followRedirects ? true : null);
  });

  it("a file of curl commands gives each request the settings of its command", () => {
    const [doc] = core.parseImport([
      fileOf("calls.sh", "curl -k https://a.test/one\ncurl https://a.test/two\ncurl -L -m 3 https://a.test/three\n"),
    ]).projects;
    expect(doc.items.map((item) => (item.kind === "request" ? item.settings : null))).toEqual([
      { ...NONE, verifyCertificates: false },
      undefined,
      { timeoutMs: 3000, verifyCertificates: null, followRedirects: true },
    ]);
  });
});
