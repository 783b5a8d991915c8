// Runs the projects SQL through the shared DatabaseService. Deleting a project relies on the
// schema's cascading foreign keys to remove its requests and their bodies.

import { DatabaseService } from "../db/DatabaseService";
import type { Project } from "./types";

export type NewProject = Pick<Project, "uid" | "name"> & Partial<Pick<Project, "description" | "iconColor" | "lastOpenAt">>;

export class ProjectService {
  private static instance: ProjectService | null = null;

  dbService: DatabaseService | null = null;

  static async getInstance(): Promise<ProjectService> {
    if (!ProjectService.instance) {
      const created = new ProjectService();
      ProjectService.instance = created;
      created.dbService = await DatabaseService.getInstance();
    }
    return ProjectService.instance;
  }

  private async db(): Promise<DatabaseService> {
    if (!this.dbService) this.dbService = await DatabaseService.getInstance();
    return this.dbService;
  }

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
