// The raw bodies the host keeps are let go with what they belong to: a deleted request, the
// requests of a deleted folder, and every request of a project whose tab closes (and only
// those), against the real host.

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { folderController, projectController, projectTabId, requestController, workspaceStore } from "../../ui/core";
import { startBytesServer, type BytesServer } from "./support/bytesServer";
import type { HostProcess } from "./support/hostProcess";
import { keeps, sentKeeping } from "./support/keptResponses";
import { withScreenHost } from "./support/screenHost";

let host: HostProcess;
let server: BytesServer;
withScreenHost((started) => ({ host } = started));
beforeAll(async () => {
  server = await startBytesServer();
  server.answer("/kept", { headers: [["Content-Type", "text/plain"]], body: Buffer.from("kept bytes") });
});
afterAll(() => server.close());

const url = () => `${server.url}/kept`;
const kept = (key: string) => keeps(host, key);

const releases = () => host.sent().filter((c) => c.cmd === "release_response");

describe("releasing kept bodies", () => {
  it("a deleted request's body goes with it", async () => {
    const request = await sentKeeping(url());
    expect(await kept(request.id)).toBe(true);
    await requestController.deleteRequest(request.id, request.project_id);
    await host.settled();
    expect(await kept(request.id)).toBe(false);
  });

  it("the bodies of a deleted folder's requests go with it", async () => {
    const project = await projectController.createNewProject("Folders", "", "");
    const folder = await folderController.createFolder(project.uid, null);
    const inside = await sentKeeping(url(), { projectId: project.uid, folderId: folder.id });
    const outside = await sentKeeping(url(), { projectId: project.uid });
    await folderController.deleteFolder(project.uid, folder.id);
    await host.settled();
    expect(await kept(inside.id)).toBe(false);
    expect(await kept(outside.id)).toBe(true);
  });

  it("closing a project's tab lets go of its requests' bodies, and no other project's", async () => {
    const closing = await projectController.createNewProject("Closing", "", "");
    const staying = await projectController.createNewProject("Staying", "", "");
    const first = await sentKeeping(url(), { projectId: closing.uid });
    const second = await sentKeeping(url(), { projectId: closing.uid });
    const other = await sentKeeping(url(), { projectId: staying.uid });
    projectController.openProject(closing);
    projectController.openProject(staying);
    projectController.closeTab(projectTabId(closing.uid));
    await host.settled();
    expect(workspaceStore.getSnapshot().tabs.some((tab) => tab.projectId === closing.uid)).toBe(false);
    expect([await kept(first.id), await kept(second.id), await kept(other.id)]).toEqual([false, false, true]);
  });

  it("a request that kept nothing asks the host for nothing when deleted", async () => {
    const project = await projectController.createNewProject("Unsent", "", "");
    const request = await requestController.createRequest(project.uid, "Never sent", "GET");
    host.clearEvents();
    await requestController.deleteRequest(request.id, project.uid);
    expect(releases()).toEqual([]);
  });
});
