// Opens a request's editor the way a user does: the project's workspace, then a click on the
// request's row once the list has come from the database, and the editor once it is open.

import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { newId, projectController, type Project } from "../../../ui/core";
import { ProjectWorkspace } from "../../../ui/screens/workspace/ProjectWorkspace";
import type { HostProcess } from "./hostProcess";
import { sqlExecute } from "./sql";

export interface SavedRequest {
  project: Project;
  id: string;
}

/** A project holding one saved request, written straight to the database. */
export async function savedRequest(
  host: HostProcess,
  fields: { name?: string; method?: string; url?: string; body?: string | null; bodyType?: string } = {},
): Promise<SavedRequest> {
  const project = await projectController.createNewProject("Editor", "", "");
  const id = newId();
  await sqlExecute(
    host,
    "INSERT INTO requests (id, collection_id, project_id, name, method, url) VALUES ($1, NULL, $2, $3, $4, $5)",
    [id, project.uid, fields.name ?? "Saved", fields.method ?? "GET", fields.url ?? ""],
  );
  await sqlExecute(host, "INSERT INTO request_body (id, request_id, body_type, raw_data) VALUES ($1, $2, $3, $4)", [
    newId(),
    id,
    fields.bodyType ?? "none",
    fields.body ?? null,
  ]);
  return { project, id };
}

/** Renders the workspace, selects the request by its row and waits for its editor. */
export async function openEditor(saved: SavedRequest, name = "Saved") {
  const view = render(<ProjectWorkspace project={saved.project} />);
  const row = await waitFor(() => screen.getByText(name).closest("button")!);
  fireEvent.click(row);
  // The row may be drawn before the request's parts have come; its editor opens once they have.
  await waitFor(() => screen.getByRole("textbox", { name: "Request URL" }));
  return view;
}

export const urlField = () => screen.getByRole("textbox", { name: "Request URL" });
export const sendButton = () => screen.getByRole("button", { name: /^(Send|Sending\.\.\.)$/ });
export const cancelButton = () => screen.queryByRole("button", { name: "Cancel" });
export const methodButton = () => screen.getByRole("combobox", { name: "Method" });

export function typeUrl(url: string) {
  fireEvent.change(urlField(), { target: { value: url } });
}

/** Picks a method in the URL bar's method list. */
export function chooseMethod(method: string) {
  fireEvent.click(methodButton());
  fireEvent.click(screen.getByRole("option", { name: method }));
}
