// A project's workspace with its variables loaded, and the environments dialog opened from its
// picker the way a user does; plus rows written behind the interface's back and read back.

import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { expect } from "vitest";
import { environmentStore, newId, projectController, type Project, type VariableRow } from "../../../ui/core";
import { ProjectWorkspace } from "../../../ui/screens/workspace/ProjectWorkspace";
import type { HostProcess } from "./hostProcess";
import { settleViews } from "./screenHost";
import { sqlExecute, sqlSelect } from "./sql";

export async function newProject(name = "Variables"): Promise<Project> {
  return projectController.createNewProject(name, "", "");
}

/** An environment written straight to the database; `variables` is the column's text as stored. */
export async function insertEnvironment(host: HostProcess, project: Project, name: string, variables: string) {
  const id = newId();
  await sqlExecute(host, "INSERT INTO environments (id, project_id, name, variables) VALUES ($1, $2, $3, $4)", [
    id,
    project.uid,
    name,
    variables,
  ]);
  return id;
}

/** The column's text for these rows, in the order the interface writes a row's fields. */
export const rowsText = (rows: Array<Partial<VariableRow> & { key: string }>) =>
  JSON.stringify(rows.map(({ key, value = "", enabled = true, secret = false }) => ({ key, value, enabled, secret })));

/** Renders the workspace and waits until the project's variables are in the store and its loads are done. */
export async function openWorkspace(project: Project) {
  const view = render(<ProjectWorkspace project={project} />);
  await waitFor(() => expect(environmentStore.getSnapshot().variablesByProject[project.uid]).toBeDefined());
  await settleViews();
  return view;
}

/** Picks an entry of the sidebar's environment picker with the pointer. */
export function chooseEnvironment(label: string) {
  fireEvent.click(screen.getByRole("combobox", { name: "Environment" }));
  fireEvent.click(within(screen.getByRole("listbox", { name: "Environment" })).getByRole("option", { name: label }));
}

/** Opens the dialog through the picker's last entry. */
export async function openDialog(project: Project) {
  await openWorkspace(project);
  chooseEnvironment("Manage environments…");
  return screen.getByRole("dialog", { name: "Environments" });
}

export async function storedEnvironments(host: HostProcess, project: Project) {
  return sqlSelect<{ name: string; variables: string }>(
    host,
    "SELECT name, variables FROM environments WHERE project_id = $1 ORDER BY created_at, rowid",
    [project.uid],
  );
}

export async function storedBase(host: HostProcess, project: Project) {
  const rows = await sqlSelect<{ variables: string; active_environment_id: string | null }>(
    host,
    "SELECT variables, active_environment_id FROM project_variables WHERE project_id = $1",
    [project.uid],
  );
  return rows[0];
}
