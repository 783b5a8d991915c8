// @vitest-environment jsdom
// The start-up sequence against the real host: theme at once, settings loaded, and the splash
// closed 500 ms after the settings load finished, failed or not. The project list is the home
// screen's to load, so start-up never asks for it.

import { afterEach, describe, expect, it, vi } from "vitest";
import { captureConsoleErrors, loadCore, recordToasts } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlExecute } from "./support/sql";
import { SystemScheme } from "./support/systemScheme";

const UPSERT =
  "INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2, updated_at = CURRENT_TIMESTAMP";

/** Lets the host's answers in until the condition holds (at most 10 s of real time). */
async function until(condition: () => boolean, what: string): Promise<void> {
  const deadline = Date.now() + 10_000;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await flush();
  }
}

/** Lets pending promise callbacks and host answers already in run. */
const flush = () => new Promise((resolve) => setImmediate(resolve));

const splashCalls = (host: HostProcess) => host.sent().filter((c) => c.cmd === "close_splashscreen");

let host: HostProcess | null = null;
afterEach(async () => {
  vi.useRealTimers();
  await host?.stop();
  host = null;
  document.documentElement.className = "";
});

describe("start-up", () => {
  it("applies the built-in theme at once, loads the settings, switches theme, then closes the splash", async () => {
    host = startHost();
    await sqlExecute(host, UPSERT, ["theme", "dark"]);
    const core = await loadCore(host);
    const toasts = recordToasts(core);
    const system = new SystemScheme(false);
    const root = document.documentElement;

    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const handle = core.runStartup({ root, matchMedia: system.matchMedia });
    expect([...root.classList]).toEqual(["light"]);

    await until(() => core.settingsStore.getSnapshot().settings.theme === "dark", "the settings");
    expect([...root.classList]).toEqual(["dark"]);
    expect(system.listeners.size).toBe(0);
    expect(host.sent().some((c) => String(c.args.query ?? "").includes("FROM projects"))).toBe(false);

    await flush();
    expect(splashCalls(host)).toEqual([]);
    await vi.advanceTimersByTimeAsync(499);
    await flush();
    expect(splashCalls(host)).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await flush();
    expect(splashCalls(host)).toEqual([{ cmd: "close_splashscreen", args: {} }]);
    await handle.done;

    // Mounted again: the theme is followed again, but nothing is loaded or closed twice.
    const sentBefore = host.sent().length;
    const again = core.runStartup({ root, matchMedia: system.matchMedia });
    expect(again.done).toBe(handle.done);
    expect(host.sent()).toHaveLength(sentBefore);
    again.stop();
    handle.stop();
    expect(toasts).toEqual([]);
  });

  it("closes the splash 500 ms after a failed settings load and keeps the built-in values", async () => {
    host = startHost();
    await sqlExecute(host, "DROP TABLE settings");
    const core = await loadCore(host);
    const toasts = recordToasts(core);
    const errors = captureConsoleErrors();
    const system = new SystemScheme(true);

    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const handle = core.runStartup({ root: document.documentElement, matchMedia: system.matchMedia });
    await until(() => toasts.length > 0, "the failure toast");
    expect(toasts).toEqual([{ kind: "error", text: "Failed to load settings" }]);
    expect(errors.mock.calls).toEqual([["Failed to load settings:", expect.stringMatching(/no such table: settings/)]]);
    expect(core.settingsStore.getSnapshot().settings.language).toBe("es");
    expect([...document.documentElement.classList]).toEqual(["dark"]);

    await flush();
    await vi.advanceTimersByTimeAsync(499);
    await flush();
    expect(splashCalls(host)).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await handle.done;
    expect(splashCalls(host)).toEqual([{ cmd: "close_splashscreen", args: {} }]);
    expect(host.sent().some((c) => String(c.args.query ?? "").includes("FROM projects"))).toBe(false);
    handle.stop();
    errors.mockRestore();
  });

  it("ignores a failing close_splashscreen", async () => {
    host = startHost();
    const core = await loadCore(host);
    const running = host;
    // The host refuses the call (as it would a command it does not know).
    core.setInvokeImplementation((message) =>
      JSON.parse(message).cmd === "close_splashscreen"
        ? Promise.reject(new Error("Command close_splashscreen not allowed by ACL"))
        : running.transport(message),
    );
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const system = new SystemScheme(false);
    const handle = core.runStartup({ root: document.documentElement, matchMedia: system.matchMedia });
    await until(() => core.settingsStore.getSnapshot().settings.language === "en", "the settings");
    await flush();
    await vi.advanceTimersByTimeAsync(500);
    await expect(handle.done).resolves.toBeUndefined();
    handle.stop();
  });
});
