// A project as the interface holds it (a row of `projects`) and one open workspace tab.

export interface Project {
  uid: string;
  name: string;
  description: string;
  iconColor: string;
  lastOpenAt: string;
  /** Filled by the database; present only on loaded projects. */
  created_at?: string;
}

export interface WorkspaceTab {
  id: string;
  type: "home" | "project";
  title: string;
  closable: boolean;
  projectId?: string;
}

export const HOME_TAB: Readonly<WorkspaceTab> = Object.freeze({
  id: "home",
  type: "home",
  title: "Home",
  closable: false,
});

/** The id of a project's tab; a project has at most one. */
export function projectTabId(projectUid: string): string {
  return `project-${projectUid}`;
}
