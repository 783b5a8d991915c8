// @vitest-environment node
// Cancelling a send through requestController against the real host: each send names itself
// with a request id, and cancelling that id ends the send at once with the host's text, without
// a failure line and without touching the store.

import { afterAll, beforeAll, expect, it } from "vitest";
import { captureConsoleErrors, loadCore, type Core } from "./support/core";
import { startHeldServer, type HeldServer } from "./support/heldServer";
import { startHost, type HostProcess } from "./support/hostProcess";

let host: HostProcess;
let core: Core;
let server: HeldServer;
let projectId: string;

beforeAll(async () => {
  host = startHost();
  server = await startHeldServer();
  core = await loadCore(host);
  projectId = (await core.projectController.createNewProject("Cancel", "", "")).uid;
});
afterAll(async () => {
  await server.close();
  await host.stop();
});

it("a send with a request id hands it to the host beside the usual arguments", async () => {
  const record = await core.requestController.createRequest(projectId, "Named", "POST");
  host.clearEvents();
  const sending = core.requestController.executeRequest({ ...record, url: `${server.url}/named`, body: "x" }, "id-1");
  (await server.nextRequest()).answer(200, "{}");
  await sending;
  expect(host.sent()).toEqual([
    {
      cmd: "make_http_request",
      args: { method: "POST", url: `${server.url}/named`, headers: {}, body: "x", requestId: "id-1" },
    },
  ]);
});

it("cancelling ends the send at once with the host's text, logs no failure and keeps the store", async () => {
  const record = await core.requestController.createRequest(projectId, "Hung", "GET");
  const url = `${server.url}/hung`;
  const sending = core.requestController.executeRequest({ ...record, url }, "hung-1").then(
    () => "resolved",
    (error: unknown) => error,
  );
  await server.nextRequest();
  const before = core.requestStore.getSnapshot();
  const errors = captureConsoleErrors();
  try {
    await expect(core.requestController.cancelRequest("hung-1")).resolves.toBe(true);
    expect(await sending).toBe(`request cancelled for url (${url})`);
    expect(errors).not.toHaveBeenCalled();
  } finally {
    errors.mockRestore();
  }
  expect(core.requestStore.getSnapshot()).toBe(before);
  expect(host.sent().filter((c) => c.cmd === "cancel_http_request")).toEqual([
    { cmd: "cancel_http_request", args: { requestId: "hung-1" } },
  ]);
});

it("cancelling only the named send leaves another in flight to finish", async () => {
  const record = await core.requestController.createRequest(projectId, "Two", "GET");
  const first = core.requestController
    .executeRequest({ ...record, url: `${server.url}/first` }, "two-1")
    .catch((e) => e);
  const firstHeld = await server.nextRequest();
  const second = core.requestController.executeRequest({ ...record, url: `${server.url}/second` }, "two-2").then(
    () => "resolved",
    (error: unknown) => error,
  );
  const secondHeld = await server.nextRequest();
  expect([firstHeld.url, secondHeld.url]).toEqual(["/first", "/second"]);

  await core.requestController.cancelRequest("two-2");
  expect(await second).toBe(`request cancelled for url (${server.url}/second)`);
  firstHeld.answer(200, '"done"');
  expect(await first).toMatchObject({ status: 200, body: '"done"' });
});

it("cancelling an id that names no send answers and logs nothing", async () => {
  const errors = captureConsoleErrors();
  try {
    await expect(core.requestController.cancelRequest("no-such-send")).resolves.toBe(true);
    expect(errors).not.toHaveBeenCalled();
  } finally {
    errors.mockRestore();
  }
});
