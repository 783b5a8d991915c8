// @vitest-environment node
// Projects through projectController against the real host: the exact SQL and values, the
// store updates that follow, the cascade on delete, and the logged failures.

import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { captureConsoleErrors, loadCore, type Core } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlExecute, sqlSelect } from "./support/sql";

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const ISO_UTC_MS = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

let host: HostProcess;
let core: Core;

beforeAll(async () => {
  host = startHost();
  core = await loadCore(host);
});
afterAll(() => host.stop());

async function projectRows() {
  return sqlSelect(host, "SELECT uid, name, description, iconColor, lastOpenAt FROM projects ORDER BY rowid");
}

describe("creating projects", () => {
  it("inserts the new project with the exact statement and puts it first in the store", async () => {
    const before = core.workspaceStore.getSnapshot().projects;
    host.clearEvents();
    const project = await core.projectController.createNewProject("Billing API", "Invoices", "#0E61B1");

    expect(project.uid).toMatch(UUID_V4);
    expect(project.lastOpenAt).toMatch(ISO_UTC_MS);
    expect(project).toEqual({
      uid: project.uid,
      name: "Billing API",
      description: "Invoices",
      iconColor: "#0E61B1",
      lastOpenAt: project.lastOpenAt,
    });
    expect(host.sent().filter((c) => c.cmd !== "plugin:sql|load")).toEqual([
      {
        cmd: "plugin:sql|execute",
        args: {
          db: "sqlite:ostrelan.db",
          query: "INSERT INTO projects (uid, name, description, iconColor, lastOpenAt) VALUES ($1, $2, $3, $4, $5)",
          values: [project.uid, "Billing API", "Invoices", "#0E61B1", project.lastOpenAt],
        },
      },
    ]);
    const after = core.workspaceStore.getSnapshot().projects;
    expect(after).toEqual([project, ...before]);
    expect(after).not.toBe(before);
  });

  it("stores an empty description and icon colour as empty texts", async () => {
    const project = await core.projectController.createNewProject("  Spaced  ", "", "");
    const row = (await projectRows()).find((r) => r.uid === project.uid);
    expect(row).toEqual({
      uid: project.uid,
      name: "  Spaced  ",
      description: "",
      iconColor: "",
      lastOpenAt: project.lastOpenAt,
    });
  });

  it("binds missing optional fields as empty texts and a null time at the service", async () => {
    const service = await core.ProjectService.getInstance();
    await service.createProject({ uid: "service-made", name: "Bare" });
    const row = (await projectRows()).find((r) => r.uid === "service-made");
    expect(row).toEqual({ uid: "service-made", name: "Bare", description: "", iconColor: "", lastOpenAt: null });
    await service.deleteProject("service-made");
  });
});

describe("loading projects", () => {
  it("loads every project newest first, with the database's created_at", async () => {
    await sqlExecute(host, "UPDATE projects SET created_at = '2020-01-01 00:00:00'");
    const newer = await core.projectController.createNewProject("Newest", "", "");
    await core.projectController.loadProjects();
    const projects = core.workspaceStore.getSnapshot().projects;
    expect(projects[0]).toMatchObject({ uid: newer.uid, name: "Newest" });
    expect(projects[0].created_at).toMatch(/^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/);
    expect(projects.slice(1).every((p) => p.created_at === "2020-01-01 00:00:00")).toBe(true);
    expect(projects.map((p) => p.uid).sort()).toEqual((await projectRows()).map((r) => r.uid).sort());
  });

  it("keeps newest first among projects created within the same second", async () => {
    const first = await core.projectController.createNewProject("First", "", "");
    const second = await core.projectController.createNewProject("Second", "", "");
    await sqlExecute(host, "UPDATE projects SET created_at = '2030-01-01 00:00:00' WHERE uid IN ($1, $2)", [
      first.uid,
      second.uid,
    ]);
    await core.projectController.loadProjects();
    expect(
      core.workspaceStore
        .getSnapshot()
        .projects.slice(0, 2)
        .map((p) => p.name),
    ).toEqual(["Second", "First"]);
  });
});

describe("deleting projects", () => {
  it("removes the project at once, lets the cascade remove its requests and bodies, then reloads", async () => {
    // A project with no secret variables never reaches the secret store.
    const doomed = await core.projectController.createNewProject("Doomed", "", "");
    const kept = await core.projectController.createNewProject("Kept", "", "");
    const request = await core.requestController.createRequest(doomed.uid, "List", "GET");
    const keptRequest = await core.requestController.createRequest(kept.uid, "Other", "GET");
    await core.projectController.loadProjects();

    host.clearEvents();
    let notified = 0;
    const unsubscribe = core.workspaceStore.subscribe(() => {
      notified += 1;
    });
    await core.projectController.deleteProject(doomed.uid);
    // The store has dropped the project before the reload has answered.
    expect(core.workspaceStore.getSnapshot().projects.some((p) => p.uid === doomed.uid)).toBe(false);
    expect(notified).toBe(1);
    await expect.poll(() => notified).toBe(2);
    unsubscribe();

    expect(host.sent().filter((c) => c.cmd !== "plugin:sql|load")).toEqual([
      {
        cmd: "plugin:sql|select",
        args: {
          db: "sqlite:ostrelan.db",
          query:
            "SELECT variables FROM environments WHERE project_id = $1 " +
            "UNION ALL SELECT variables FROM project_variables WHERE project_id = $1",
          values: [doomed.uid],
        },
      },
      {
        cmd: "plugin:sql|execute",
        args: { db: "sqlite:ostrelan.db", query: "DELETE FROM projects WHERE uid = $1", values: [doomed.uid] },
      },
      {
        cmd: "plugin:sql|select",
        args: {
          db: "sqlite:ostrelan.db",
          query: "SELECT * FROM projects ORDER BY created_at DESC, rowid DESC",
          values: [],
        },
      },
    ]);
    expect(await sqlSelect(host, "SELECT id FROM requests WHERE project_id = $1", [doomed.uid])).toEqual([]);
    expect(await sqlSelect(host, "SELECT id FROM request_body WHERE request_id = $1", [request.id])).toEqual([]);
    expect(await sqlSelect(host, "SELECT id FROM request_body WHERE request_id = $1", [keptRequest.id])).toHaveLength(
      1,
    );
    expect(
      core.workspaceStore
        .getSnapshot()
        .projects.map((p) => p.uid)
        .sort(),
    ).toEqual((await projectRows()).map((r) => r.uid).sort());
  });

  it("closes the deleted project's tab; its left neighbour takes over when it was active", async () => {
    const left = await core.projectController.createNewProject("Left", "", "");
    const doomed = await core.projectController.createNewProject("Tabbed", "", "");
    const right = await core.projectController.createNewProject("Right", "", "");
    for (const project of [left, doomed, right]) core.projectController.openProject(project);

    core.projectController.selectTab(`project-${doomed.uid}`);
    await core.projectController.deleteProject(doomed.uid);
    let { tabs, activeTabId } = core.workspaceStore.getSnapshot();
    expect(tabs.map((t) => t.projectId ?? t.id)).toEqual(["home", left.uid, right.uid]);
    expect(activeTabId).toBe(`project-${left.uid}`);

    // Deleting a project whose tab is open but not active leaves the active tab alone.
    await core.projectController.deleteProject(right.uid);
    ({ tabs, activeTabId } = core.workspaceStore.getSnapshot());
    expect(tabs.map((t) => t.projectId ?? t.id)).toEqual(["home", left.uid]);
    expect(activeTabId).toBe(`project-${left.uid}`);
  });
});

describe("failures", () => {
  let errors: ReturnType<typeof captureConsoleErrors>;

  beforeAll(async () => {
    await sqlExecute(host, "ALTER TABLE projects RENAME TO projects_away");
  });
  afterAll(async () => {
    await sqlExecute(host, "ALTER TABLE projects_away RENAME TO projects");
  });
  afterEach(() => errors?.mockRestore());

  it("a failed load is logged, does not fail, and keeps the list", async () => {
    errors = captureConsoleErrors();
    const before = core.workspaceStore.getSnapshot().projects;
    await expect(core.projectController.loadProjects()).resolves.toBeUndefined();
    expect(core.workspaceStore.getSnapshot().projects).toBe(before);
    expect(errors).toHaveBeenCalledTimes(1);
    expect(errors.mock.calls[0][0]).toBe("Failed to load projects:");
    expect(errors.mock.calls[0][1]).toMatch(/^error returned from database: .*no such table: projects/);
  });

  it.each([
    ["create", () => core.projectController.createNewProject("Nope", "", ""), "Failed to create project:"],
    [
      "delete",
      () => core.projectController.deleteProject(core.workspaceStore.getSnapshot().projects[0].uid),
      "Failed to delete project:",
    ],
  ])("a failed %s is logged, fails with the host's string, and keeps the store", async (_op, run, line) => {
    errors = captureConsoleErrors();
    const before = core.workspaceStore.getSnapshot();
    const failure = await run().then(
      () => "resolved",
      (error: unknown) => error,
    );
    expect(failure).toMatch(/^error returned from database: .*no such table: projects/);
    expect(errors.mock.calls).toEqual([[line, failure]]);
    expect(core.workspaceStore.getSnapshot()).toBe(before);
  });
});
