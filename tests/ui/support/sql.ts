// Direct SQL against the host's database, for setting up and checking state behind the
// interface core's back.

import type { HostProcess } from "./hostProcess";

export const DB = "sqlite:ostrelan.db";

const loaded = new WeakMap<HostProcess, Promise<unknown>>();

function ensureLoaded(host: HostProcess): Promise<unknown> {
  let load = loaded.get(host);
  if (!load) {
    load = host.call("plugin:sql|load", { db: DB });
    loaded.set(host, load);
  }
  return load;
}

export async function sqlSelect<T = Record<string, unknown>>(
  host: HostProcess,
  query: string,
  values: unknown[] = [],
): Promise<T[]> {
  await ensureLoaded(host);
  return host.call<T[]>("plugin:sql|select", { db: DB, query, values });
}

export async function sqlExecute(host: HostProcess, query: string, values: unknown[] = []): Promise<void> {
  await ensureLoaded(host);
  await host.call("plugin:sql|execute", { db: DB, query, values });
}
