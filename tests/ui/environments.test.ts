// @vitest-environment node
// A project's variables through environmentController against the real host: what is stored and
// read back, the active environment kept across a reload, names refused, a table written by
// another program that cannot be read, and secret values kept out of the database (this host
// has no session bus, so they go to the file beside it).

import { existsSync, readFileSync, statSync } from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { captureConsoleErrors, loadCore, type Core } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlExecute, sqlSelect } from "./support/sql";

let host: HostProcess;
let core: Core;
let projectId: string;

beforeAll(async () => {
  host = startHost();
  core = await loadCore(host);
});
afterAll(() => host.stop());
beforeEach(async () => {
  projectId = (await core.projectController.createNewProject("Weather", "", "")).uid;
  await core.environmentController.loadProject(projectId);
});

const row = (key: string, value: string, extra: { enabled?: boolean; secret?: boolean } = {}) => ({
  key,
  value,
  enabled: extra.enabled ?? true,
  secret: extra.secret ?? false,
});
const state = () => core.environmentStore.getSnapshot().variablesByProject[projectId];
const names = () => state().environments.map((e) => e.name);

/** The project read again from the database alone, as after a restart. */
async function reloaded() {
  core.environmentStore.forgetProject(projectId);
  return core.environmentController.loadProject(projectId);
}

describe("environments", () => {
  it("are created, renamed, duplicated with their rows, and deleted; the order is kept", async () => {
    const local = await core.environmentController.createEnvironment(projectId, "  Local ");
    const staging = await core.environmentController.createEnvironment(projectId, "Staging");
    await core.environmentController.saveVariables(projectId, local.id, [row("host", "http://localhost")]);
    await core.environmentController.renameEnvironment(projectId, staging.id, "Production");
    const copy = await core.environmentController.duplicateEnvironment(projectId, local.id);
    const second = await core.environmentController.duplicateEnvironment(projectId, local.id);
    expect([copy.name, second.name]).toEqual(["Local copy", "Local copy 2"]);
    expect(names()).toEqual(["Local", "Production", "Local copy", "Local copy 2"]);

    await core.environmentController.deleteEnvironment(projectId, second.id);
    const again = await reloaded();
    expect(again.environments.map((e) => [e.name, e.table.rows])).toEqual([
      ["Local", [row("host", "http://localhost")]],
      ["Production", []],
      ["Local copy", [row("host", "http://localhost")]],
    ]);
  });

  it.each([
    ["", "Give the environment a name"],
    ["   ", "Give the environment a name"],
    ["local", 'An environment named "local" already exists'],
  ])("refuses the name %j with its reason", async (name, reason) => {
    await core.environmentController.createEnvironment(projectId, "Local");
    await expect(core.environmentController.createEnvironment(projectId, name)).rejects.toThrow(reason);
    const other = await core.environmentController.createEnvironment(projectId, "Other");
    await expect(core.environmentController.renameEnvironment(projectId, other.id, name)).rejects.toThrow(reason);
    expect(names()).toEqual(["Local", "Other"]);
  });

  it("keep the active one across a reload; deleting it leaves none active", async () => {
    const local = await core.environmentController.createEnvironment(projectId, "Local");
    await core.environmentController.saveVariables(projectId, null, [row("host", "base")]);
    await core.environmentController.saveVariables(projectId, local.id, [row("host", "local")]);
    await core.environmentController.setActiveEnvironment(projectId, local.id);
    expect((await reloaded()).activeEnvironmentId).toBe(local.id);
    expect(core.activeScopes(state())).toEqual([
      { source: "Base", variables: [row("host", "base")] },
      { source: "Local", variables: [row("host", "local")] },
    ]);

    await core.environmentController.setActiveEnvironment(projectId, null);
    expect((await reloaded()).activeEnvironmentId).toBeNull();
    await core.environmentController.setActiveEnvironment(projectId, local.id);
    await core.environmentController.deleteEnvironment(projectId, local.id);
    expect(state().activeEnvironmentId).toBeNull();
    expect((await reloaded()).activeEnvironmentId).toBeNull();
    expect(core.activeScopes(state())).toEqual([{ source: "Base", variables: [row("host", "base")] }]);
  });
});

describe("a table written by another program", () => {
  it.each([
    ["not JSON", "{oops", "The stored variables cannot be read: the text is not JSON."],
    ["an object", '{"host": "x"}', "The stored variables cannot be read: the JSON is an object, not a list of rows."],
    ["a row without a value", '[{"key": "host"}]', 'The stored variables cannot be read: row 1 has no text "value".'],
    [
      "a row that is a number",
      '[{"key": "a", "value": "b"}, 3]',
      "The stored variables cannot be read: row 2 is a number, not a row.",
    ],
  ])("that is %s is shown unreadable, refuses writes, and leaves the rest working", async (_case, text, reason) => {
    const good = await core.environmentController.createEnvironment(projectId, "Good");
    await core.environmentController.saveVariables(projectId, good.id, [row("a", "1")]);
    await sqlExecute(host, "INSERT INTO environments (id, project_id, name, variables) VALUES ($1, $2, 'Bad', $3)", [
      `${projectId}-bad`,
      projectId,
      text,
    ]);
    await sqlExecute(
      host,
      "INSERT INTO project_variables (project_id, active_environment_id) VALUES ($1, $2) ON CONFLICT(project_id) DO UPDATE SET active_environment_id = excluded.active_environment_id",
      [projectId, `${projectId}-bad`],
    );
    const loaded = await reloaded();
    const bad = loaded.environments.find((e) => e.name === "Bad")!;
    expect(bad.table).toEqual({ rows: [], unreadable: reason, missingSecrets: [], secretsError: null });
    expect(loaded.environments.find((e) => e.name === "Good")!.table.rows).toEqual([row("a", "1")]);
    // Picked, it adds nothing; the base still applies.
    expect(core.activeScopes(loaded)).toEqual([{ source: "Base", variables: [] }]);

    await expect(core.environmentController.saveVariables(projectId, bad.id, [row("x", "y")])).rejects.toThrow(reason);
    await expect(core.environmentController.duplicateEnvironment(projectId, bad.id)).rejects.toThrow(reason);
    expect(await sqlSelect(host, "SELECT variables FROM environments WHERE id = $1", [bad.id])).toEqual([
      { variables: text },
    ]);
    await core.environmentController.renameEnvironment(projectId, bad.id, "Bad, renamed");
    await core.environmentController.deleteEnvironment(projectId, bad.id);
    expect(names()).toEqual(["Good"]);
  });

  it("reads rows without a switch as on and ignores fields it does not know", async () => {
    await sqlExecute(host, "INSERT INTO project_variables (project_id, variables) VALUES ($1, $2)", [
      projectId,
      '[{"key": "a", "value": "1", "note": "x"}, {"key": "b", "value": "2", "enabled": false}]',
    ]);
    expect((await reloaded()).base.rows).toEqual([row("a", "1"), row("b", "2", { enabled: false })]);
  });
});

describe("secret values", () => {
  const secretsFile = () => path.join(host.configHome, "dev.pelloric.ostrelan", "secrets.json");
  // The file and its write-ahead log together: what is written lands in the log first.
  const dbBytes = () => {
    const file = path.join(host.configHome, "dev.pelloric.ostrelan", "ostrelan.db");
    return Buffer.concat([file, `${file}-wal`].filter((f) => existsSync(f)).map((f) => readFileSync(f)));
  };

  it("stay out of the database, come back on reload, and go with their environment and project", async () => {
    const staging = await core.environmentController.createEnvironment(projectId, "Staging");
    const value = `s3cret-${projectId}`;
    await core.environmentController.saveVariables(projectId, staging.id, [
      row("token", value, { secret: true }),
      row("host", "staging.test"),
    ]);
    await core.environmentController.saveVariables(projectId, null, [
      row("base_token", `${value}-base`, { secret: true }),
    ]);
    expect(core.environmentStore.getSnapshot().secretStore?.store).toBe("file");

    const stored = await sqlSelect<{ variables: string }>(host, "SELECT variables FROM environments WHERE id = $1", [
      staging.id,
    ]);
    expect(JSON.parse(stored[0].variables)).toEqual([row("token", "", { secret: true }), row("host", "staging.test")]);
    expect(dbBytes().includes("staging.test")).toBe(true);
    expect(dbBytes().includes(value)).toBe(false);
    expect(statSync(secretsFile()).mode & 0o777).toBe(0o600);
    expect(readFileSync(secretsFile(), "utf8")).toContain(value);

    const loaded = await reloaded();
    expect(loaded.environments[0].table.rows).toEqual([
      row("token", value, { secret: true }),
      row("host", "staging.test"),
    ]);
    expect(loaded.base.rows).toEqual([row("base_token", `${value}-base`, { secret: true })]);

    // A secret switched off as a secret moves into the database, and out of the secret store.
    await core.environmentController.saveVariables(projectId, null, [row("base_token", "plain now")]);
    expect(readFileSync(secretsFile(), "utf8")).not.toContain(`${value}-base`);

    const duplicate = await core.environmentController.duplicateEnvironment(projectId, staging.id);
    await core.environmentController.deleteEnvironment(projectId, staging.id);
    expect((await reloaded()).environments.map((e) => [e.name, e.table.rows[0]])).toEqual([
      ["Staging copy", row("token", value, { secret: true })],
    ]);
    await core.environmentController.deleteEnvironment(projectId, duplicate.id);
    expect(readFileSync(secretsFile(), "utf8")).not.toContain(value);
  });

  it("of a deleted project are deleted with it", async () => {
    const value = `gone-${projectId}`;
    await core.environmentController.saveVariables(projectId, null, [row("token", value, { secret: true })]);
    expect(readFileSync(secretsFile(), "utf8")).toContain(value);
    await core.projectController.deleteProject(projectId);
    await expect.poll(() => readFileSync(secretsFile(), "utf8").includes(value)).toBe(false);
  });

  it("that the store no longer has are missing: left out of the scopes and never written as empty", async () => {
    const value = `lost-${projectId}`;
    await core.environmentController.saveVariables(projectId, null, [
      row("token", value, { secret: true }),
      row("kept", "k", { secret: true }),
    ]);
    await host.call("plugin:secrets|replace", { projectId, environmentId: null, values: { kept: "k" } });
    const loaded = await reloaded();
    expect(loaded.base.missingSecrets).toEqual(["token"]);
    expect(core.activeScopes(loaded)).toEqual([{ source: "Base", variables: [row("kept", "k", { secret: true })] }]);

    // Saved untouched, the missing one stays missing (so a send still asks about it).
    await core.environmentController.saveVariables(projectId, null, state().base.rows);
    expect(await host.call("plugin:secrets|read", { projectId, environmentId: null })).toMatchObject({
      values: { kept: "k" },
    });
    expect(state().base.missingSecrets).toEqual(["token"]);
    await core.environmentController.saveVariables(projectId, null, [row("token", "typed again", { secret: true })]);
    expect(state().base.missingSecrets).toEqual([]);
  });

  it("that cannot be read make the table refuse writes, so nothing unseen is overwritten", async () => {
    await core.environmentController.saveVariables(projectId, null, [row("token", "v", { secret: true })]);
    const file = secretsFile();
    const before = readFileSync(file, "utf8");
    const { writeFileSync } = await import("node:fs");
    writeFileSync(file, "{broken");
    const errors = captureConsoleErrors();
    try {
      const loaded = await reloaded();
      expect(loaded.base.secretsError).toEqual(expect.stringContaining(file));
      expect(loaded.base.missingSecrets).toEqual(["token"]);
      await expect(
        core.environmentController.saveVariables(projectId, null, [row("token", "", { secret: true })]),
      ).rejects.toThrow("The secret values could not be read, so nothing was saved");
    } finally {
      errors.mockRestore();
      writeFileSync(file, before, { mode: 0o600 });
    }
  });
});
