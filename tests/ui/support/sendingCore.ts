// For the tests of what a send puts on the wire: a host, a loopback echo server, a fresh core over
// that host and one GET request in a new project to send.

import { afterAll, beforeAll } from "vitest";
import type { RequestRecord } from "../../../ui/core";
import { loadCore, type Core } from "./core";
import { startEchoServer, type EchoServer } from "./echoServer";
import { startHost, type HostProcess } from "./hostProcess";

export interface SendingCore {
  host: HostProcess;
  core: Core;
  server: EchoServer;
  record: RequestRecord;
}

/** For one test file: all of the above, started before its tests and stopped after them. */
export function withSendingCore(
  project: string,
  request: string,
  take: (started: SendingCore) => void,
  serverOptions: Parameters<typeof startEchoServer>[0] = {},
): void {
  let host: HostProcess | undefined;
  let server: EchoServer | undefined;
  beforeAll(async () => {
    host = startHost();
    server = await startEchoServer(serverOptions);
    const core = await loadCore(host);
    const projectId = (await core.projectController.createNewProject(project, "", "")).uid;
    const record = await core.requestController.createRequest(projectId, request, "GET");
    take({ host, core, server, record });
  });
  afterAll(async () => {
    await server?.close();
    await host?.stop();
  });
}
