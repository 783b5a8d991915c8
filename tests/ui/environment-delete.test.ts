// Deleting an environment against the real host: its row goes, the project's choice of it
// becomes none, and the secret store is asked to forget its values only when the table marks a
// secret or could not be read (a desktop's store may ask to be unlocked for nothing otherwise).

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { loadCore, type Core } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlExecute, sqlSelect } from "./support/sql";

let host: HostProcess;
let core: Core;

beforeAll(async () => {
  host = startHost();
  core = await loadCore(host);
});
afterAll(() => host.stop());

describe("deleteEnvironment", () => {
  it.each([
    ["plain rows", false, '[{"key":"host","value":"a","enabled":true,"secret":false}]'],
    ["no rows", false, "[]"],
    ["a secret row", true, '[{"key":"token","value":"","enabled":true,"secret":true}]'],
    ["an unreadable table", true, "{not json"],
  ])("with %s asks the secret store: %s", async (_what, asks, variables) => {
    const project = await core.projectController.createNewProject("Delete", "", "");
    const id = core.newId();
    await sqlExecute(host, "INSERT INTO environments (id, project_id, name, variables) VALUES ($1, $2, 'Gone', $3)", [
      id,
      project.uid,
      variables,
    ]);
    await core.environmentController.loadProject(project.uid);
    await core.environmentController.setActiveEnvironment(project.uid, id);
    host.clearEvents();

    // Until the host's secret store is built in, asking it fails; the row is gone either way.
    const deleted = core.environmentController.deleteEnvironment(project.uid, id);
    if (asks) await deleted.catch(() => undefined);
    else await deleted;

    expect(host.sent().some((c) => c.cmd.startsWith("plugin:secrets|"))).toBe(asks);
    expect(await sqlSelect(host, "SELECT id FROM environments WHERE id = $1", [id])).toEqual([]);
    expect(
      await sqlSelect(host, "SELECT active_environment_id FROM project_variables WHERE project_id = $1", [project.uid]),
    ).toEqual([{ active_environment_id: null }]);
    expect(core.environmentStore.getSnapshot().variablesByProject[project.uid]).toMatchObject({
      environments: [],
      activeEnvironmentId: null,
    });
  });
});
