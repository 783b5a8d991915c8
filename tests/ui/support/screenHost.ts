// Screen tests render views that import the interface core's shared singletons directly; this
// points that one core at a real host process and records the toasts it raises.

import { act } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, beforeEach } from "vitest";
import * as core from "../../../ui/core";
import { recordToasts, type Toast } from "./core";
import { startHost, type HostProcess } from "./hostProcess";

export interface ScreenHost {
  host: HostProcess;
  toasts: Toast[];
}

// The host the one core talks to, as there is only one core.
let current: HostProcess | null = null;

export function startScreenHost(): ScreenHost {
  const host = startHost();
  current = host;
  core.setInvokeImplementation((message) => host.transport(message));
  return { host, toasts: recordToasts(core) };
}

/**
 * Lets the screen host answer every call in flight (the history's recordings included), and what
 * those answers set off, inside act:
 * the views' updates from a load still under way then belong to the test, and none lands after it.
 */
export async function settleViews(): Promise<void> {
  const host = current;
  if (!host) throw new Error("No screen host is running");
  // A send's recording in the history starts a turn after the send has ended.
  await act(async () => {
    await core.historyController.idle();
    await host.settled();
  });
}

/**
 * For one test file: a screen host started before its tests and stopped after them, its toasts
 * emptied before each test, and the views' calls settled after each. `take` is handed the host
 * once it has started.
 */
export function withScreenHost(take: (started: ScreenHost) => void): void {
  let started: ScreenHost | undefined;
  beforeAll(() => {
    started = startScreenHost();
    take(started);
  });
  afterAll(() => started?.host.stop());
  beforeEach(() => {
    if (started) started.toasts.length = 0;
  });
  afterEach(() => (started ? settleViews() : undefined));
}
