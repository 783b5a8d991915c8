// The host's secret store (plugin:secrets), by project and scope: null names the project's base
// variables, an id one environment. Every answer says which store holds the values.

import { invoke } from "../bridge/invoke";
import type { SecretStoreInfo, SecretStoreKind } from "./types";

export interface SecretRead {
  values: Record<string, string>;
  store: SecretStoreKind;
}

export const secretsClient = {
  read(projectId: string, environmentId: string | null): Promise<SecretRead> {
    return invoke<SecretRead>("plugin:secrets|read", { projectId, environmentId });
  },

  /** Afterwards the scope holds exactly these names and values. */
  replace(projectId: string, environmentId: string | null, values: Record<string, string>) {
    return invoke<{ store: SecretStoreKind }>("plugin:secrets|replace", { projectId, environmentId, values });
  },

  /** One environment's secrets, or (without an id) every secret of the project. */
  async remove(projectId: string, environmentId?: string): Promise<void> {
    await invoke("plugin:secrets|delete", environmentId === undefined ? { projectId } : { projectId, environmentId });
  },

  store(): Promise<SecretStoreInfo> {
    return invoke<SecretStoreInfo>("plugin:secrets|store", {});
  },
};
