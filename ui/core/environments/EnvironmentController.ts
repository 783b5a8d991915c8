// What the screens call for variables: a project's tables are read through the service, secret
// values through the host's secret store, and the result goes into the EnvironmentStore. Writes
// to one project run one after another, so the last edit of a table is the one that stays.
// Failures throw with a text the dialog can show; nothing here decides what the user sees.

import { ServiceUser } from "../db/DatabaseBackedService";
import { newId } from "../ids";
import type { VariableRow } from "../variables/variableScopes";
import { EnvironmentService } from "./EnvironmentService";
import { environmentStore, type EnvironmentStore } from "./EnvironmentStore";
import { secretsClient } from "./SecretsClient";
import { parseStoredVariables, secretValues, storedVariablesText, UnreadableVariables } from "./storedVariables";
import { EMPTY_TABLE, type EnvironmentRecord, type ProjectVariables, type VariablesTable } from "./types";

export const NAME_REQUIRED_TEXT = "Give the environment a name";

function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  return error instanceof Error ? error.message : String(error);
}

function sameName(a: string, b: string): boolean {
  return a.trim().toLowerCase() === b.trim().toLowerCase();
}

export class EnvironmentController extends ServiceUser<EnvironmentService> {
  private readonly store: EnvironmentStore;
  // The last write queued for each project; the next one waits for it.
  private readonly writes = new Map<string, Promise<unknown>>();

  constructor(store: EnvironmentStore) {
    super(EnvironmentService.getInstance);
    this.store = store;
  }

  /**
   * Reads the project's tables, active environment and secret values into the store. It waits
   * in the project's line of writes like one of them: a load that read the database before a
   * write would otherwise put the old tables back into the store after that write.
   */
  loadProject(projectId: string): Promise<ProjectVariables> {
    return this.write(projectId, () => this.readProject(projectId));
  }

  private async readProject(projectId: string): Promise<ProjectVariables> {
    const service = await this.getService();
    const [stored, environments] = await Promise.all([
      service.getProjectVariables(projectId),
      service.getEnvironments(projectId),
    ]);
    const [base, ...tables] = await Promise.all([
      this.readTable(projectId, null, stored?.variables ?? "[]"),
      ...environments.map((environment) => this.readTable(projectId, environment.id, environment.variables)),
    ]);
    const variables: ProjectVariables = {
      base,
      environments: environments.map((environment, index) => ({
        id: environment.id,
        project_id: projectId,
        name: String(environment.name ?? ""),
        table: tables[index],
      })),
      activeEnvironmentId: stored?.active_environment_id ?? null,
    };
    this.store.setProject(projectId, variables);
    return variables;
  }

  /** Asks the host where secret values are kept, for the dialog to say. */
  async refreshSecretStore(): Promise<void> {
    this.store.setSecretStore(await secretsClient.store());
  }

  async createEnvironment(projectId: string, name: string): Promise<EnvironmentRecord> {
    return this.write(projectId, async () => {
      const record = this.newEnvironment(projectId, name, EMPTY_TABLE);
      await (await this.getService()).createEnvironment(record.id, projectId, record.name, "[]");
      this.store.putEnvironment(record);
      return record;
    });
  }

  /** A copy named "<name> copy" (or "<name> copy 2", …) with every row and secret value. */
  async duplicateEnvironment(projectId: string, environmentId: string): Promise<EnvironmentRecord> {
    return this.write(projectId, async () => {
      const source = this.environment(projectId, environmentId);
      if (source.table.unreadable) throw new Error(source.table.unreadable);
      let name = `${source.name} copy`;
      for (let n = 2; this.nameTaken(projectId, name); n++) name = `${source.name} copy ${n}`;
      const record = this.newEnvironment(projectId, name, source.table);
      await this.writeSecrets(projectId, record.id, record.table.rows, record.table);
      await (
        await this.getService()
      ).createEnvironment(record.id, projectId, name, storedVariablesText(record.table.rows));
      this.store.putEnvironment(record);
      return record;
    });
  }

  async renameEnvironment(projectId: string, environmentId: string, name: string): Promise<void> {
    await this.write(projectId, async () => {
      this.environment(projectId, environmentId);
      const trimmed = this.checkName(projectId, name, environmentId);
      await (await this.getService()).renameEnvironment(environmentId, trimmed);
      this.store.putEnvironment({ ...this.environment(projectId, environmentId), name: trimmed });
    });
  }

  /**
   * Deletes the environment and its secret values; none is active afterwards if it was. The
   * secrets go first, so a secret store that fails leaves the environment to try again rather
   * than values no environment names. The store is asked only when the table marks a secret or
   * could not be read (and so might): on a desktop it may ask to be unlocked, which deleting a
   * table without secrets must not do.
   */
  async deleteEnvironment(projectId: string, environmentId: string): Promise<void> {
    await this.write(projectId, async () => {
      const known = this.store
        .getSnapshot()
        .variablesByProject[projectId]?.environments.find((e) => e.id === environmentId);
      const mayHoldSecrets = !known || known.table.unreadable !== null || known.table.rows.some((row) => row.secret);
      if (mayHoldSecrets) await secretsClient.remove(projectId, environmentId);
      await (await this.getService()).deleteEnvironment(environmentId);
      this.store.removeEnvironment(projectId, environmentId);
    });
  }

  /**
   * Writes a table: secret values to the secret store, the rest (secrets blanked) to the
   * database. `environmentId` null writes the base variables. A table that could not be read is
   * never written over, nor one whose secret values could not be read: either would lose values
   * the user never saw.
   */
  async saveVariables(projectId: string, environmentId: string | null, rows: readonly VariableRow[]): Promise<void> {
    await this.write(projectId, async () => {
      const current = this.table(projectId, environmentId);
      if (current.unreadable) throw new Error(current.unreadable);
      if (current.secretsError) {
        throw new Error(`The secret values could not be read, so nothing was saved: ${current.secretsError}`);
      }
      const copy = rows.map((row) => ({ ...row }));
      await this.writeSecrets(projectId, environmentId, copy, current);
      const service = await this.getService();
      const text = storedVariablesText(copy);
      if (environmentId === null) await service.saveBaseVariables(projectId, text);
      else await service.saveEnvironmentVariables(environmentId, text);
      // A missing secret stays missing until a value is typed for it.
      const missing = current.missingSecrets.filter((name) =>
        copy.some((row) => row.secret && row.key.trim() === name && row.value === ""),
      );
      const table: VariablesTable = { rows: copy, unreadable: null, missingSecrets: missing, secretsError: null };
      if (environmentId === null) this.store.setBase(projectId, table);
      else this.store.putEnvironment({ ...this.environment(projectId, environmentId), table });
    });
  }

  async setActiveEnvironment(projectId: string, environmentId: string | null): Promise<void> {
    await this.write(projectId, async () => {
      await (await this.getService()).setActiveEnvironment(projectId, environmentId);
      this.store.setActive(projectId, environmentId);
    });
  }

  /**
   * Whether any table of the project marks a secret (or cannot be read, and so might): asked
   * before the project is deleted, so that a project without secrets never reaches the secret
   * store, which on a desktop may ask to be unlocked.
   */
  async mayHoldSecrets(projectId: string): Promise<boolean> {
    const columns = await (await this.getService()).getAllVariableColumns(projectId);
    return columns.some((text) => {
      try {
        return parseStoredVariables(text).some((row) => row.secret);
      } catch {
        return true;
      }
    });
  }

  /** After the project itself is deleted: what the store held of it, and its secret values. */
  async forgetProject(projectId: string, hadSecrets: boolean): Promise<void> {
    this.store.forgetProject(projectId);
    if (hadSecrets) await secretsClient.remove(projectId);
  }

  private async readTable(projectId: string, environmentId: string | null, text: unknown): Promise<VariablesTable> {
    let rows: VariableRow[];
    try {
      rows = parseStoredVariables(text);
    } catch (error) {
      if (error instanceof UnreadableVariables) return { ...EMPTY_TABLE, unreadable: error.message };
      throw error;
    }
    const secretNames = rows.filter((row) => row.secret && row.key.trim() !== "").map((row) => row.key.trim());
    if (secretNames.length === 0) return { ...EMPTY_TABLE, rows };
    try {
      const { values } = await secretsClient.read(projectId, environmentId);
      const filled = rows.map((row) =>
        row.secret && Object.hasOwn(values, row.key.trim()) ? { ...row, value: values[row.key.trim()] } : row,
      );
      const missing = [...new Set(secretNames.filter((name) => !Object.hasOwn(values, name)))];
      return { rows: filled, unreadable: null, missingSecrets: missing, secretsError: null };
    } catch (error) {
      console.error("Failed to read secret values:", error);
      return { rows, unreadable: null, missingSecrets: [...new Set(secretNames)], secretsError: errorText(error) };
    }
  }

  // Replaces the scope's secret values when it has or had secrets. A name whose value is missing
  // and still blank is left out, so it stays missing rather than becoming an empty value.
  private async writeSecrets(
    projectId: string,
    environmentId: string | null,
    rows: readonly VariableRow[],
    before: VariablesTable,
  ): Promise<void> {
    const values = secretValues(rows);
    for (const name of before.missingSecrets) if (values[name] === "") delete values[name];
    const hadSecrets = before.rows.some((row) => row.secret);
    if (Object.keys(values).length === 0 && !hadSecrets) return;
    const { store } = await secretsClient.replace(projectId, environmentId, values);
    const known = this.store.getSnapshot().secretStore;
    if (known?.store !== store) await this.refreshSecretStore().catch(() => undefined);
  }

  private write<T>(projectId: string, work: () => Promise<T>): Promise<T> {
    const previous = this.writes.get(projectId) ?? Promise.resolve();
    const next = previous.catch(() => undefined).then(work);
    this.writes.set(projectId, next);
    return next;
  }

  private project(projectId: string): ProjectVariables {
    const variables = this.store.getSnapshot().variablesByProject[projectId];
    if (!variables) throw new Error("The project's variables are not loaded");
    return variables;
  }

  private environment(projectId: string, environmentId: string): EnvironmentRecord {
    const found = this.project(projectId).environments.find((e) => e.id === environmentId);
    if (!found) throw new Error("That environment no longer exists");
    return found;
  }

  private table(projectId: string, environmentId: string | null): VariablesTable {
    return environmentId === null ? this.project(projectId).base : this.environment(projectId, environmentId).table;
  }

  private nameTaken(projectId: string, name: string, except?: string): boolean {
    return this.project(projectId).environments.some((e) => e.id !== except && sameName(e.name, name));
  }

  private checkName(projectId: string, name: string, except?: string): string {
    const trimmed = name.trim();
    if (trimmed === "") throw new Error(NAME_REQUIRED_TEXT);
    if (this.nameTaken(projectId, trimmed, except)) throw new Error(`An environment named "${trimmed}" already exists`);
    return trimmed;
  }

  private newEnvironment(projectId: string, name: string, table: VariablesTable): EnvironmentRecord {
    const trimmed = this.checkName(projectId, name);
    return {
      id: newId(),
      project_id: projectId,
      name: trimmed,
      table: { ...table, rows: table.rows.map((r) => ({ ...r })) },
    };
  }
}

export const environmentController = new EnvironmentController(environmentStore);
