// @vitest-environment node
// Settings through settingsController against the real host: typed on load, written back as
// text, the exact upsert, and the failure lines and toasts when the table cannot be used.

import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { captureConsoleErrors, loadCore, recordToasts, type Core, type Toast } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlExecute, sqlSelect } from "./support/sql";

const UPSERT =
  "INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2, updated_at = CURRENT_TIMESTAMP";

let host: HostProcess;
let core: Core;
let toasts: Toast[];

beforeAll(async () => {
  host = startHost();
  core = await loadCore(host);
  toasts = recordToasts(core);
});
afterAll(() => host.stop());

async function storedValue(key: string): Promise<string | undefined> {
  const rows = await sqlSelect<{ value: string }>(host, "SELECT value FROM settings WHERE key = $1", [key]);
  return rows[0]?.value;
}

describe("the built-in settings", () => {
  it("hold until the first load, then the database's values replace them", async () => {
    expect(core.settingsStore.getSnapshot().settings).toEqual({
      theme: "auto",
      language: "es",
      editor_font_size: 14,
      word_wrap: true,
      ssl_verification: true,
      request_timeout: 30000,
      follow_redirects: true,
      telemetry: false,
      response_pane_height: 200,
    });
    host.clearEvents();
    await core.settingsController.loadSettings();
    expect(host.sent().filter((c) => c.cmd === "plugin:sql|select")).toEqual([
      { cmd: "plugin:sql|select", args: { db: "sqlite:ostrelan.db", query: "SELECT * FROM settings", values: [] } },
    ]);
    // The database seeds eight of the keys, with English as the language; the response panel's
    // height has no row until the user first drags it.
    expect(core.settingsStore.getSnapshot().settings).toEqual({ ...core.defaultSettings, language: "en" });
    expect(toasts).toEqual([]);
  });
});

describe("typing on load", () => {
  it.each([
    ["editor_font_size", "16", 16],
    ["request_timeout", "30000", 30000],
    ["editor_font_size", "  -12px", -12],
    ["request_timeout", "+7.9", 7],
    ["editor_font_size", "px12", Number.NaN],
    ["word_wrap", "false", false],
    ["telemetry", "true", true],
    ["theme", "dark", "dark"],
    ["language", "TRUE", "TRUE"],
    ["custom_key", "42", "42"],
    ["other_flag", "false", false],
  ])("(%s, %j) loads as %j", async (key, text, typed) => {
    await sqlExecute(host, UPSERT, [key, text]);
    await core.settingsController.loadSettings();
    expect(core.settingsStore.getSnapshot().settings[key]).toEqual(typed);
  });
});

describe("saving", () => {
  it.each([
    ["follow_redirects", false, "false"],
    ["editor_font_size", 18, "18"],
    ["theme", "light", "light"],
    ["brand_new_key", true, "true"],
  ])("%s = %j is written as %j and kept typed in the store", async (key, value, text) => {
    host.clearEvents();
    const before = core.settingsStore.getSnapshot();
    await expect(core.settingsController.updateSetting(key, value)).resolves.toBe(true);
    expect(host.sent().filter((c) => c.cmd === "plugin:sql|execute")).toEqual([
      { cmd: "plugin:sql|execute", args: { db: "sqlite:ostrelan.db", query: UPSERT, values: [key, text] } },
    ]);
    expect(await storedValue(key)).toBe(text);
    const after = core.settingsStore.getSnapshot();
    expect(after.settings[key]).toBe(value);
    expect(after.settings).not.toBe(before.settings);
    expect(before.settings[key]).not.toBe(value);
  });

  it("refreshes updated_at on an existing row", async () => {
    await sqlExecute(host, "UPDATE settings SET updated_at = '2000-01-01 00:00:00' WHERE key = 'language'");
    await core.settingsController.updateSetting("language", "es");
    const [row] = await sqlSelect<{ updated_at: string }>(
      host,
      "SELECT updated_at FROM settings WHERE key = 'language'",
    );
    expect(row.updated_at).not.toBe("2000-01-01 00:00:00");
  });
});

describe("when the settings table cannot be used", () => {
  beforeAll(() => sqlExecute(host, "ALTER TABLE settings RENAME TO settings_away"));
  afterAll(() => sqlExecute(host, "ALTER TABLE settings_away RENAME TO settings"));

  it("a failed load logs, raises the error toast and keeps the settings", async () => {
    const errors = captureConsoleErrors();
    toasts.length = 0;
    const before = core.settingsStore.getSnapshot();
    await expect(core.settingsController.loadSettings()).resolves.toBeUndefined();
    expect(errors.mock.calls).toEqual([["Failed to load settings:", expect.stringMatching(/no such table: settings/)]]);
    expect(toasts).toEqual([{ kind: "error", text: "Failed to load settings" }]);
    expect(core.settingsStore.getSnapshot()).toBe(before);
    errors.mockRestore();
  });

  it("a failed update logs with the key, raises the error toast and keeps the old value", async () => {
    const errors = captureConsoleErrors();
    toasts.length = 0;
    const before = core.settingsStore.getSnapshot();
    await expect(core.settingsController.updateSetting("theme", "dark")).resolves.toBe(false);
    expect(errors.mock.calls).toEqual([
      ["Failed to update setting theme:", expect.stringMatching(/no such table: settings/)],
    ]);
    expect(toasts).toEqual([{ kind: "error", text: "Failed to update setting: theme" }]);
    expect(core.settingsStore.getSnapshot()).toBe(before);
    errors.mockRestore();
  });
});
