// Loads a fresh copy of the interface core (new singletons, new stores) wired to a host
// process, plus recorders for the console lines and toasts it produces.

import { vi } from "vitest";
import type { HostProcess } from "./hostProcess";

export type Core = typeof import("../../../ui/core");

/** A new module graph of ui/core whose invoke talks to the given host. */
export async function loadCore(host: HostProcess): Promise<Core> {
  vi.resetModules();
  const core: Core = await import("../../../ui/core");
  core.setInvokeImplementation((message) => host.transport(message));
  return core;
}

export interface Toast {
  kind: "success" | "info" | "error";
  text: string;
  /** Why an error happened, when the toast says so under its text. */
  detail?: string;
}

/** Installs a notifier that records every toast. */
export function recordToasts(core: Core): Toast[] {
  const toasts: Toast[] = [];
  core.setNotifier({
    success: (text) => toasts.push({ kind: "success", text }),
    info: (text) => toasts.push({ kind: "info", text }),
    error: (text, detail) =>
      toasts.push(detail === undefined ? { kind: "error", text } : { kind: "error", text, detail }),
  });
  return toasts;
}

/**
 * Declares that the test expects console.error lines: captures them for the test to look at and
 * keeps them from the console guard (./consoleGuard.ts), which fails a test on undeclared ones.
 */
export function captureConsoleErrors() {
  return vi.spyOn(console, "error").mockImplementation(() => undefined);
}
