// @vitest-environment node
// Import and export against the real host: files chosen through the (scripted) file dialog, an
// import written in one transaction and read back part for part, secret values kept in the
// secret store and never in the database, and exports written where the dialog says.

import { mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { captureConsoleErrors, loadCore, type Core } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlExecute, sqlSelect } from "./support/sql";
import { fileOf, richProject, withoutSecrets } from "./support/transfer";
import type { ProjectDocument } from "../../ui/core";

const CORPUS = path.resolve(__dirname, "../../../shared/corpora/import");

let host: HostProcess;
let core: Core;
let dir: string;

beforeAll(async () => {
  host = startHost();
  core = await loadCore(host);
  dir = mkdtempSync(path.join(tmpdir(), "ostrelan-transfer-"));
});
afterAll(async () => {
  await host.stop();
  rmSync(dir, { recursive: true, force: true });
});
beforeEach(() => core.transferController.closeImport());

const importState = () => core.transferStore.getSnapshot().import;

/** Imports the files as a user would: preview, then confirm. Answers the report. */
async function importFiles(...files: Parameters<Core["transferController"]["openFiles"]>[0]) {
  await core.transferController.openFiles(files);
  expect(importState().step).toBe("preview");
  await core.transferController.confirmImport(() => "#4a90d9");
  const state = importState();
  if (state.step !== "done") throw new Error(`the import ended ${JSON.stringify(state)}`);
  return state;
}

/** Folder variables hold no secrets: a secret one comes back an ordinary, empty row. */
function asStored(doc: ProjectDocument): ProjectDocument {
  const clone = withoutSecrets(doc);
  const visit = (items: ProjectDocument["items"]) =>
    items.forEach((item) => {
      if (item.kind !== "folder") return;
      item.variables = item.variables.map(({ key, value, enabled }) => ({ key, value, enabled }));
      visit(item.items);
    });
  visit(clone.items);
  return clone;
}

describe("an import", () => {
  it("stores every part of the project and reads back the same", async () => {
    const report = await importFiles(fileOf("shop.ostrelan.json", core.exportOstrelan(richProject())));
    expect(report.secretsError).toBeNull();
    expect(report.projects).toHaveLength(1);
    const [{ project, counts }] = report.projects;
    expect(counts).toEqual({ folders: 3, requests: 7, environments: 2 });
    expect(core.workspaceStore.getSnapshot().projects[0]).toEqual(project);

    const { doc } = await core.transferController.prepareExport(project);
    expect(doc).toEqual(asStored(richProject()));
  });

  it("keeps secret values in the secret store and out of every table", async () => {
    const collection = {
      info: { name: "Vault", schema: "https://schema.getpostman.com/json/collection/v2.1.0/collection.json" },
      variable: [{ key: "apiSecret", value: "s3cr3t", type: "secret" }],
      item: [{ name: "Ping", request: { method: "GET", url: "{{base}}/ping" } }],
    };
    const environment = {
      name: "Production",
      values: [{ key: "token", value: "live-token", type: "secret", enabled: true }],
      _postman_variable_scope: "environment",
    };
    const report = await importFiles(fileOf("vault.json", collection), fileOf("production.json", environment));
    expect(report.secretsError).toBeNull();
    const [{ project }] = report.projects;
    const secrets = (environmentId: string | null) =>
      host.call("plugin:secrets|read", { projectId: project.uid, environmentId });
    expect(await secrets(null)).toMatchObject({ values: { apiSecret: "s3cr3t" } });
    const [production] = await sqlSelect<{ id: string }>(host, "SELECT id FROM environments WHERE project_id = $1", [
      project.uid,
    ]);
    expect(await secrets(production.id)).toMatchObject({ values: { token: "live-token" } });
    const leaked = await sqlSelect(
      host,
      "SELECT 1 FROM project_variables WHERE variables LIKE '%s3cr3t%' UNION ALL " +
        "SELECT 1 FROM environments WHERE variables LIKE '%live-token%'",
    );
    expect(leaked).toEqual([]);
    const { notices } = await core.transferController.prepareExport(project);
    expect(notices.secretsLeftOut).toEqual(["apiSecret (base variables)", "token (environment Production)"]);
  });

  it("writes nothing at all when any part cannot be written", async () => {
    captureConsoleErrors();
    const before = await sqlSelect(host, "SELECT count(*) AS n FROM projects");
    // The last table of the write refuses: the project, its folders and its requests must go too.
    await sqlExecute(
      host,
      "CREATE TRIGGER refuse_params BEFORE INSERT ON request_params BEGIN SELECT RAISE(ABORT, 'the disk is full'); END",
    );
    try {
      await core.transferController.openFiles([fileOf("shop.ostrelan.json", core.exportOstrelan(richProject()))]);
      await core.transferController.confirmImport(() => "#000000");
      expect(importState()).toEqual({
        step: "failed",
        fileNames: ["shop.ostrelan.json"],
        message: expect.stringMatching(/^Nothing was imported: .*the disk is full/),
      });
    } finally {
      await sqlExecute(host, "DROP TRIGGER refuse_params");
    }
    expect(await sqlSelect(host, "SELECT count(*) AS n FROM projects")).toEqual(before);
  });

  it("reads the files the dialog gives, and a cancelled dialog changes nothing", async () => {
    await host.answerFileDialog(null);
    await core.transferController.chooseFiles();
    expect(importState()).toEqual({ step: "closed" });

    await host.answerFileDialog([
      path.join(CORPUS, "postman/crapi.postman_collection.json"),
      path.join(CORPUS, "postman/crapi.postman_environment.json"),
    ]);
    await core.transferController.chooseFiles();
    const preview = importState();
    if (preview.step !== "preview") throw new Error(`no preview: ${JSON.stringify(preview)}`);
    expect(preview.fileNames).toEqual(["crapi.postman_collection.json", "crapi.postman_environment.json"]);
    expect(preview.result.format).toBe("Postman Collection v2.1 + Postman environment");
    await core.transferController.confirmImport(() => "#123456");
    const done = importState();
    if (done.step !== "done") throw new Error(`not done: ${JSON.stringify(done)}`);
    const [{ project, counts }] = done.projects;
    expect(counts).toEqual({ folders: 0, requests: 49, environments: 1 });
    const stored = await sqlSelect(host, "SELECT count(*) AS n FROM requests WHERE project_id = $1", [project.uid]);
    expect(stored).toEqual([{ n: 49 }]);
  });

  it("tells why a chosen file cannot be read, and writes nothing", async () => {
    const big = path.join(dir, "huge.json");
    writeFileSync(big, "");
    truncateSync(big, 200_000_000);
    await host.answerFileDialog([big]);
    await core.transferController.chooseFiles();
    expect(importState()).toEqual({
      step: "failed",
      fileNames: [],
      message: '"huge.json" is 200.0 MB; files of up to 50 MB can be imported.',
    });
  });
});

describe("an export", () => {
  async function storedRichProject() {
    const report = await importFiles(fileOf("shop.ostrelan.json", core.exportOstrelan(richProject())));
    return report.projects[0].project;
  }

  it("writes Ostrelan's file where the dialog says, and it imports as the same project", async () => {
    const project = await storedRichProject();
    const { doc, notices } = await core.transferController.prepareExport(project);
    expect(notices.secretsLeftOut).toEqual(["apiSecret (base variables)", "token (environment Production)"]);
    const target = path.join(dir, "chosen name.json");
    await host.answerFileDialog([target]);
    await expect(core.transferController.saveExport(doc, "ostrelan")).resolves.toEqual({
      path: target,
      companions: [],
    });
    const text = readFileSync(target, "utf8");
    expect(text).not.toMatch(/s3cr3t|live-token/);
    expect(core.parseImport([fileOf("chosen name.json", text)]).projects).toEqual([doc]);
  });

  it("writes a Postman collection with one environment file beside it for each environment", async () => {
    const project = await storedRichProject();
    const { doc } = await core.transferController.prepareExport(project);
    const target = path.join(dir, "shop.postman_collection.json");
    await host.answerFileDialog([target]);
    const saved = await core.transferController.saveExport(doc, "postman");
    expect(saved).toEqual({
      path: target,
      companions: [
        path.join(dir, "Shop API - Staging.postman_environment.json"),
        path.join(dir, "Shop API - Production.postman_environment.json"),
      ],
    });
    const files = [target, ...saved!.companions].map((file) => fileOf(path.basename(file), readFileSync(file, "utf8")));
    const [back] = core.parseImport(files).projects;
    expect(back.environments.map((env) => env.name)).toEqual(["Staging", "Production"]);
    expect(back.items.map((item) => item.name)).toEqual(doc.items.map((item) => item.name));
  });

  it("writes nothing when the dialog is cancelled", async () => {
    const project = await storedRichProject();
    const { doc } = await core.transferController.prepareExport(project);
    await host.answerFileDialog(null);
    await expect(core.transferController.saveExport(doc, "ostrelan")).resolves.toBeNull();
  });
});
