// Runs the variables SQL through the shared DatabaseService: a project's environments in the
// order they were made, its base variables and active environment (one project_variables row,
// made on first write), and the writes the dialog and the picker make.

import { DatabaseBackedService, singleInstance } from "../db/DatabaseBackedService";

export interface StoredEnvironment {
  id: string;
  name: string;
  variables: unknown;
}

export interface StoredProjectVariables {
  variables: unknown;
  active_environment_id: string | null;
}

export class EnvironmentService extends DatabaseBackedService {
  static readonly getInstance = singleInstance(() => new EnvironmentService());

  async getEnvironments(projectId: string): Promise<StoredEnvironment[]> {
    const db = await this.db();
    return db.select<StoredEnvironment>(
      "SELECT id, name, variables FROM environments WHERE project_id = $1 ORDER BY created_at, rowid",
      [projectId],
    );
  }

  async getProjectVariables(projectId: string): Promise<StoredProjectVariables | null> {
    const db = await this.db();
    const rows = await db.select<StoredProjectVariables>(
      "SELECT variables, active_environment_id FROM project_variables WHERE project_id = $1",
      [projectId],
    );
    return rows[0] ?? null;
  }

  /** Every stored variables column of the project, the base one included. */
  async getAllVariableColumns(projectId: string): Promise<unknown[]> {
    const db = await this.db();
    const rows = await db.select<{ variables: unknown }>(
      "SELECT variables FROM environments WHERE project_id = $1 " +
        "UNION ALL SELECT variables FROM project_variables WHERE project_id = $1",
      [projectId],
    );
    return rows.map((row) => row.variables);
  }

  async createEnvironment(id: string, projectId: string, name: string, variables: string): Promise<void> {
    const db = await this.db();
    await db.execute("INSERT INTO environments (id, project_id, name, variables) VALUES ($1, $2, $3, $4)", [
      id,
      projectId,
      name,
      variables,
    ]);
  }

  async renameEnvironment(id: string, name: string): Promise<void> {
    const db = await this.db();
    await db.execute("UPDATE environments SET name = $1 WHERE id = $2", [name, id]);
  }

  async saveEnvironmentVariables(id: string, variables: string): Promise<void> {
    const db = await this.db();
    await db.execute("UPDATE environments SET variables = $1 WHERE id = $2", [variables, id]);
  }

  /** The project's active environment, if it was this one, becomes none (the schema does that). */
  async deleteEnvironment(id: string): Promise<void> {
    const db = await this.db();
    await db.execute("DELETE FROM environments WHERE id = $1", [id]);
  }

  async saveBaseVariables(projectId: string, variables: string): Promise<void> {
    const db = await this.db();
    await db.execute(
      "INSERT INTO project_variables (project_id, variables) VALUES ($1, $2) " +
        "ON CONFLICT(project_id) DO UPDATE SET variables = excluded.variables",
      [projectId, variables],
    );
  }

  async setActiveEnvironment(projectId: string, environmentId: string | null): Promise<void> {
    const db = await this.db();
    await db.execute(
      "INSERT INTO project_variables (project_id, active_environment_id) VALUES ($1, $2) " +
        "ON CONFLICT(project_id) DO UPDATE SET active_environment_id = excluded.active_environment_id",
      [projectId, environmentId],
    );
  }
}
