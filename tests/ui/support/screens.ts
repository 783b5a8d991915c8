// Loads a fresh interface core wired to a real host together with the views that use it, so a
// rendered screen talks to the same singletons and stores as the checks do.

import { vi } from "vitest";
import { loadCore, recordToasts, type Core, type Toast } from "./core";
import type { HostProcess } from "./hostProcess";

export interface Screens {
  core: Core;
  toasts: Toast[];
  shell: typeof import("../../../ui/screens/shell/AppShell");
  home: typeof import("../../../ui/screens/home/HomeScreen");
  settings: typeof import("../../../ui/screens/settings/SettingsDialog");
}

export async function loadScreens(host: HostProcess): Promise<Screens> {
  // Host answers arrive on their own time, as in the app, and update the views outside act();
  // Testing Library's own helpers still wrap what they do.
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = false;
  const core = await loadCore(host);
  const toasts = recordToasts(core);
  return {
    core,
    toasts,
    shell: await import("../../../ui/screens/shell/AppShell"),
    home: await import("../../../ui/screens/home/HomeScreen"),
    settings: await import("../../../ui/screens/settings/SettingsDialog"),
  };
}

/** Lets pending promise callbacks and host answers already in run. */
export const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

/** Waits (at most 10 s) for the condition, letting host answers in. */
export async function until(condition: () => boolean, what: string): Promise<void> {
  const deadline = Date.now() + 10_000;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await flush();
  }
}

/** Selects sent to the host whose text contains the fragment. */
export function selectsOf(host: HostProcess, fragment: string) {
  return host.sent().filter((c) => c.cmd === "plugin:sql|select" && String(c.args.query ?? "").includes(fragment));
}

export { vi };
