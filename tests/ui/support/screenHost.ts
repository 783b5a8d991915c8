// Screen tests render views that import the interface core's shared singletons directly; this
// points that one core at a real host process and records the toasts it raises.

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
