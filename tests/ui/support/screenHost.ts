// Screen tests render views that import the interface core's shared singletons directly; this
// points that one core at a real host process and records the toasts it raises.

import { afterAll, beforeAll, beforeEach } from "vitest";
import * as core from "../../../ui/core";
import { recordToasts, type Toast } from "./core";
import { startHost, type HostProcess } from "./hostProcess";

export interface ScreenHost {
  host: HostProcess;
  toasts: Toast[];
}

export function startScreenHost(): ScreenHost {
  const host = startHost();
  core.setInvokeImplementation((message) => host.transport(message));
  return { host, toasts: recordToasts(core) };
}

/**
 * For one test file: a screen host started before its tests and stopped after them, its toasts
 * emptied before each test. `take` is handed the host once it has started.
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
}
