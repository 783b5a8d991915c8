// Runs the projects SQL through the shared DatabaseService. Deleting a project relies on the
// schema's cascading foreign keys to remove its requests and their bodies.

import { DatabaseBackedService, singleInstance } from "../db/DatabaseBackedService";
import type { Project } from "./types";

export type NewProject = Pick<Project, "uid" | "name"> &
  Partial<Pick<Project, "description" | "iconColor" | "lastOpenAt">>;

export class ProjectService extends DatabaseBackedService {
  static readonly getInstance = singleInstance(() => new ProjectService());

  async getProjects(): Promise<Project[]> {
    const db = await this.db();
    // created_at has whole seconds; among projects of the same second the later insert is newer.
    return db.select<Project>("SELECT * FROM projects ORDER BY created_at DESC, rowid DESC");
  }

  async createProject(project: NewProject): Promise<void> {
    const db = await this.db();
    await db.execute(
      "INSERT INTO projects (uid, name, description, iconColor, lastOpenAt) VALUES ($1, $2, $3, $4, $5)",
      [project.uid, project.name, project.description || "", project.iconColor || "", project.lastOpenAt || null],
    );
  }

  async deleteProject(uid: string): Promise<void> {
    const db = await this.db();
    await db.execute("DELETE FROM projects WHERE uid = $1", [uid]);
  }
}
