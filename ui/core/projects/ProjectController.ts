// What the screens call for projects and tabs: database work goes through the service first,
// then into the WorkspaceStore. Failures are logged here; the dialogs decide what the user sees.

import { ServiceUser } from "../db/DatabaseBackedService";
import { environmentController } from "../environments/EnvironmentController";
import { newId, nowIso } from "../ids";
import { responseController } from "../responses/ResponseController";
import { ProjectService } from "./ProjectService";
import { workspaceStore, type WorkspaceStore } from "./WorkspaceStore";
import { projectTabId, type Project } from "./types";

export class ProjectController extends ServiceUser<ProjectService> {
  private readonly store: WorkspaceStore;

  constructor(store: WorkspaceStore) {
    super(ProjectService.getInstance);
    this.store = store;
  }

  async loadProjects(): Promise<void> {
    try {
      const projects = await (await this.getService()).getProjects();
      this.store.setProjects(projects);
    } catch (error) {
      console.error("Failed to load projects:", error);
    }
  }

  async createNewProject(name: string, description: string, iconColor: string): Promise<Project> {
    try {
      const project: Project = { uid: newId(), name, description, iconColor, lastOpenAt: nowIso() };
      await (await this.getService()).createProject(project);
      this.store.addProject(project);
      return project;
    } catch (error) {
      console.error("Failed to create project:", error);
      throw error;
    }
  }

  /**
   * Deletes the project, drops it from the list and closes its tab at once (its left neighbour
   * takes over when that tab was active, as with a normal close), then reloads the list without
   * waiting. A tab of a project that no longer exists could only ever show an empty area. Its
   * secret values go too; a secret store that cannot be reached is logged, the project stays
   * deleted.
   */
  async deleteProject(uid: string): Promise<void> {
    try {
      const hadSecrets = await environmentController.mayHoldSecrets(uid).catch(() => true);
      await (await this.getService()).deleteProject(uid);
      this.store.removeProject(uid);
      this.closeTab(projectTabId(uid));
      void this.loadProjects();
      void environmentController
        .forgetProject(uid, hadSecrets)
        .catch((error: unknown) => console.error("Failed to delete the project's secret values:", error));
    } catch (error) {
      console.error("Failed to delete project:", error);
      throw error;
    }
  }

  openProject(project: Project): void {
    this.store.openProjectTab(project);
  }

  selectTab(id: string): void {
    this.store.setActiveTab(id);
  }

  /** Closes the tab; the response bodies the host keeps for the project's requests go with it. */
  closeTab(id: string): void {
    const projectId = this.store.getSnapshot().tabs.find((tab) => tab.id === id)?.projectId;
    this.store.closeTab(id);
    if (projectId) void responseController.releaseProject(projectId);
  }
}

export const projectController = new ProjectController(workspaceStore);
