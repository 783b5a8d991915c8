// @vitest-environment node
// SqlClient and DatabaseService against the real host: the instance is shared before its load
// finishes, no statement reaches the host before the first load has answered, values default to
// an empty list, and a failed load is tried again by the next statement.

import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { captureConsoleErrors, loadCore, type Core } from "./support/core";
import { startHost, type BridgeEvent, type HostProcess } from "./support/hostProcess";

function summary(events: BridgeEvent[]): string[] {
  return events.map((e) => `${e.kind} ${e.cmd}${e.kind === "answered" ? (e.ok ? " ok" : " err") : ""}`);
}

describe("DatabaseService on a fresh database", () => {
  let host: HostProcess;
  let core: Core;

  beforeAll(async () => {
    host = startHost();
  });
  afterAll(() => host.stop());

  it("gives two early callers one instance and runs their statement only after the load", async () => {
    core = await loadCore(host);
    host.clearEvents();
    const first = core.DatabaseService.getInstance();
    const second = core.DatabaseService.getInstance();
    const secondInstance = await second;
    const rows = secondInstance.select<{ key: string }>("SELECT key FROM settings ORDER BY key");
    expect(await first).toBe(secondInstance);
    expect((await rows).map((r) => r.key)).toEqual([
      "editor_font_size",
      "follow_redirects",
      "language",
      "request_timeout",
      "ssl_verification",
      "telemetry",
      "theme",
      "word_wrap",
    ]);
    expect(summary(host.events)).toEqual([
      "sent plugin:sql|load",
      "answered plugin:sql|load ok",
      "sent plugin:sql|select",
      "answered plugin:sql|select ok",
    ]);
    expect(host.events[0]).toMatchObject({ args: { db: "sqlite:ostrelan.db" } });
    expect(secondInstance.db?.path).toBe("sqlite:ostrelan.db");
  });

  it("sends an empty values list when none is given, and execute yields nothing", async () => {
    const db = await core.DatabaseService.getInstance();
    host.clearEvents();
    const result = await db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'");
    expect(result).toBeUndefined();
    await db.select("SELECT * FROM settings");
    expect(host.sent()).toEqual([
      {
        cmd: "plugin:sql|execute",
        args: { db: "sqlite:ostrelan.db", query: "UPDATE settings SET value = 'dark' WHERE key = 'theme'", values: [] },
      },
      { cmd: "plugin:sql|select", args: { db: "sqlite:ostrelan.db", query: "SELECT * FROM settings", values: [] } },
    ]);
  });

  it("runs the load first when execute comes to a fresh instance", async () => {
    core = await loadCore(host);
    host.clearEvents();
    const db = new core.DatabaseService();
    await db.execute("UPDATE settings SET value = $1 WHERE key = $2", ["light", "theme"]);
    expect(summary(host.events)).toEqual([
      "sent plugin:sql|load",
      "answered plugin:sql|load ok",
      "sent plugin:sql|execute",
      "answered plugin:sql|execute ok",
    ]);
  });

  it("SqlClient maps the host's pair to rowsAffected and lastInsertId, and close sends its own key", async () => {
    const client = await core.SqlClient.load("sqlite:ostrelan.db");
    expect(client.path).toBe("sqlite:ostrelan.db");
    const result = await client.execute("UPDATE settings SET value = $1 WHERE key = $2", ["dark", "theme"]);
    expect(result.rowsAffected).toBe(1);
    expect(typeof result.lastInsertId).toBe("number");
    host.clearEvents();
    await expect(client.close("sqlite:other.db")).rejects.toBe("database sqlite:other.db not loaded");
    expect(host.sent()).toEqual([{ cmd: "plugin:sql|close", args: { db: "sqlite:other.db" } }]);
  });

  it("fails a statement with the host's error string and logs nothing", async () => {
    const db = await core.DatabaseService.getInstance();
    const errors = captureConsoleErrors();
    try {
      await expect(db.select("SELECT * FROM nowhere")).rejects.toMatch(
        /^error returned from database: .*no such table: nowhere/,
      );
      expect(errors).not.toHaveBeenCalled();
    } finally {
      errors.mockRestore();
    }
  });
});

describe("DatabaseService when the configuration directory cannot be created", () => {
  let home: string;
  let host: HostProcess;

  beforeAll(() => {
    // A plain file where the application's directory should be makes every load fail.
    home = mkdtempSync(path.join(tmpdir(), "ostrelan-ui-blocked-"));
    writeFileSync(path.join(home, "dev.pelloric.ostrelan"), "in the way");
    host = startHost({ configHome: home });
  });
  afterAll(async () => {
    await host.stop();
    rmSync(home, { recursive: true, force: true });
  });

  it("keeps the instance without a connection and loads again on the next statement", async () => {
    const core = await loadCore(host);
    const failure = await core.DatabaseService.getInstance().then(
      () => "resolved",
      (error: unknown) => error,
    );
    expect(typeof failure).toBe("string");

    const db = await core.DatabaseService.getInstance();
    expect(db.db).toBeNull();
    await expect(db.select("SELECT 1 AS one")).rejects.toEqual(expect.any(String));

    rmSync(path.join(home, "dev.pelloric.ostrelan"));
    mkdirSync(path.join(home, "dev.pelloric.ostrelan"));
    host.clearEvents();
    await expect(db.select("SELECT 1 AS one")).resolves.toEqual([{ one: 1 }]);
    expect(summary(host.events)).toEqual([
      "sent plugin:sql|load",
      "answered plugin:sql|load ok",
      "sent plugin:sql|select",
      "answered plugin:sql|select ok",
    ]);
  });
});
