// What the shell and the home screen show: the project list, the open tabs and the active tab.
// Tabs live in memory only; each start begins with the Home tab alone.

import { ObservableStore } from "../store/ObservableStore";
import { HOME_TAB, projectTabId, type Project, type WorkspaceTab } from "./types";

export interface WorkspaceState {
  projects: readonly Project[];
  tabs: readonly WorkspaceTab[];
  activeTabId: string;
}

export class WorkspaceStore extends ObservableStore<WorkspaceState> {
  constructor() {
    super({ projects: Object.freeze([]), tabs: Object.freeze([HOME_TAB]), activeTabId: HOME_TAB.id });
  }

  setProjects(projects: readonly Project[]): void {
    this.replace({ projects: Object.freeze([...projects]) });
  }

  addProject(project: Project): void {
    this.replace({ projects: Object.freeze([project, ...this.getSnapshot().projects]) });
  }

  removeProject(uid: string): void {
    this.replace({ projects: Object.freeze(this.getSnapshot().projects.filter((p) => p.uid !== uid)) });
  }

  /** Focuses the project's tab, or opens one at the end; a project never has two tabs. */
  openProjectTab(project: Project): void {
    const existing = this.getSnapshot().tabs.find((tab) => tab.projectId === project.uid);
    if (existing) {
      this.setActiveTab(existing.id);
      return;
    }
    const tab: WorkspaceTab = {
      id: projectTabId(project.uid),
      type: "project",
      projectId: project.uid,
      title: project.name,
      closable: true,
    };
    this.replace({ tabs: Object.freeze([...this.getSnapshot().tabs, tab]), activeTabId: tab.id });
  }

  /** Closes a tab; when it was active, its left neighbour becomes active. */
  closeTab(id: string): void {
    const { tabs, activeTabId } = this.getSnapshot();
    const position = tabs.findIndex((tab) => tab.id === id);
    if (position < 0) return;
    const remaining = tabs.filter((_, index) => index !== position);
    const nextActive = id === activeTabId ? (remaining[Math.max(position - 1, 0)]?.id ?? HOME_TAB.id) : activeTabId;
    this.replace({ tabs: Object.freeze(remaining), activeTabId: nextActive });
  }

  setActiveTab(id: string): void {
    this.replace({ activeTabId: id });
  }
}

export const workspaceStore = new WorkspaceStore();
