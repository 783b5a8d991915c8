// The variables of every project shown so far, keyed by project uid, and where secret values are
// kept once that is known. Each change replaces only the affected project's entry.

import { ObservableStore } from "../store/ObservableStore";
import type { EnvironmentRecord, ProjectVariables, SecretStoreInfo, VariablesTable } from "./types";

export interface EnvironmentState {
  variablesByProject: Readonly<Record<string, ProjectVariables>>;
  secretStore: SecretStoreInfo | null;
}

export class EnvironmentStore extends ObservableStore<EnvironmentState> {
  constructor() {
    super({ variablesByProject: Object.freeze({}), secretStore: null });
  }

  setProject(projectId: string, variables: ProjectVariables): void {
    this.replace({
      variablesByProject: Object.freeze({ ...this.getSnapshot().variablesByProject, [projectId]: variables }),
    });
  }

  private change(projectId: string, update: (current: ProjectVariables) => ProjectVariables): void {
    const current = this.getSnapshot().variablesByProject[projectId];
    if (current) this.setProject(projectId, update(current));
  }

  setBase(projectId: string, base: VariablesTable): void {
    this.change(projectId, (current) => ({ ...current, base }));
  }

  /** Replaces the environment with the same id, or adds it at the end. */
  putEnvironment(environment: EnvironmentRecord): void {
    this.change(environment.project_id, (current) => {
      const known = current.environments.some((e) => e.id === environment.id);
      const environments = known
        ? current.environments.map((e) => (e.id === environment.id ? environment : e))
        : [...current.environments, environment];
      return { ...current, environments };
    });
  }

  removeEnvironment(projectId: string, environmentId: string): void {
    this.change(projectId, (current) => ({
      ...current,
      environments: current.environments.filter((e) => e.id !== environmentId),
      activeEnvironmentId: current.activeEnvironmentId === environmentId ? null : current.activeEnvironmentId,
    }));
  }

  setActive(projectId: string, environmentId: string | null): void {
    this.change(projectId, (current) => ({ ...current, activeEnvironmentId: environmentId }));
  }

  forgetProject(projectId: string): void {
    const { [projectId]: _gone, ...rest } = this.getSnapshot().variablesByProject;
    this.replace({ variablesByProject: Object.freeze(rest) });
  }

  setSecretStore(info: SecretStoreInfo): void {
    const current = this.getSnapshot().secretStore;
    if (current?.store !== info.store || current.path !== info.path) this.replace({ secretStore: info });
  }
}

export const environmentStore = new EnvironmentStore();
