// Creating a request from the workspace against the real host: the dialog's focus, disabled
// states, method grid, kept values, Enter, busy state and Escape; the new request first in the
// list, selected, with its editor open; and a failed creation that keeps the dialog as it was.

import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it } from "vitest";
import { projectController, requestStore, type Project } from "../../ui/core";
import { ProjectWorkspace } from "../../ui/screens/workspace/ProjectWorkspace";
import { captureConsoleErrors, type Toast } from "./support/core";
import type { HostProcess } from "./support/hostProcess";
import { settleViews, withScreenHost } from "./support/screenHost";
import { sqlExecute, sqlSelect } from "./support/sql";

let host: HostProcess;
let toasts: Toast[];
let project: Project;

withScreenHost((started) => ({ host, toasts } = started));
beforeEach(async () => {
  project = await projectController.createNewProject("Dialog", "", "");
  toasts.length = 0;
});

async function openDialog() {
  render(<ProjectWorkspace project={project} />);
  await waitFor(() => expect(requestStore.getSnapshot().requestsByProject[project.uid]).toBeDefined());
  // The list comes first and its parts after it: the whole load lands before the test goes on.
  await settleViews();
  fireEvent.click(screen.getByRole("button", { name: "New Request" }));
  return screen.getByRole("dialog", { name: "Create New Request" });
}

const nameField = () => screen.getByPlaceholderText("e.g. Get User Profile");
const submitButton = () => screen.getByRole("button", { name: /^(Create Request|Creating\.\.\.)$/ });
const chosenMethods = () =>
  within(screen.getByRole("group", { name: "Method" }))
    .getAllByRole("button")
    .filter((button) => button.getAttribute("aria-pressed") === "true")
    .map((button) => button.textContent);

function typeName(text: string) {
  fireEvent.change(nameField(), { target: { value: text } });
}

async function storedRequests() {
  return sqlSelect(host, "SELECT name, method, url FROM requests WHERE project_id = $1", [project.uid]);
}

describe("the dialog", () => {
  it("takes the focus, offers the seven methods with GET chosen, and shows its labels", async () => {
    await openDialog();
    expect(nameField()).toHaveFocus();
    expect(screen.getByText("Request Name")).toBeInTheDocument();
    const methods = within(screen.getByRole("group", { name: "Method" })).getAllByRole("button");
    expect(methods.map((b) => b.textContent)).toEqual(["GET", "POST", "PUT", "DELETE", "PATCH", "HEAD", "OPTIONS"]);
    expect(chosenMethods()).toEqual(["GET"]);
  });

  it.each([
    ["empty", "", true],
    ["blanks only", "  \t ", true],
    ["a name", "Users", false],
    ["a name in blanks", "  Users ", false],
  ])("the submit button with a name that is %s: disabled %s", async (_case, name, disabled) => {
    await openDialog();
    typeName(name);
    if (disabled) expect(submitButton()).toBeDisabled();
    else expect(submitButton()).toBeEnabled();
  });

  it("Enter with a blank name creates nothing", async () => {
    await openDialog();
    typeName("   ");
    host.clearEvents();
    fireEvent.submit(nameField());
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    expect(host.sent()).toEqual([]);
  });

  it("choosing a method marks it and does not submit", async () => {
    await openDialog();
    typeName("Ready");
    host.clearEvents();
    fireEvent.click(screen.getByRole("button", { name: "PATCH" }));
    expect(chosenMethods()).toEqual(["PATCH"]);
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    expect(host.sent()).toEqual([]);
  });

  it.each([
    ["Cancel", () => fireEvent.click(screen.getByRole("button", { name: "Cancel" }))],
    ["the close button", () => fireEvent.click(screen.getByRole("button", { name: "Close" }))],
    ["Escape", () => fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" })],
  ])("closing with %s keeps the name and method for the next opening", async (_case, close) => {
    await openDialog();
    typeName("Half typed");
    fireEvent.click(screen.getByRole("button", { name: "DELETE" }));
    close();
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "New Request" }));
    expect(nameField()).toHaveValue("Half typed");
    expect(nameField()).toHaveFocus();
    expect(chosenMethods()).toEqual(["DELETE"]);
    expect(await storedRequests()).toEqual([]);
  });
});

describe("creating", () => {
  it("Enter creates the request as typed, puts it last and selected, opens its editor, and resets the dialog", async () => {
    await sqlExecute(
      host,
      "INSERT INTO requests (id, collection_id, project_id, name, method, url) VALUES ($1, NULL, $2, 'Older', 'GET', '')",
      [`${project.uid}-older`, project.uid],
    );
    await openDialog();
    await screen.findByText("Older");
    typeName("  Get user  ");
    fireEvent.click(screen.getByRole("button", { name: "PUT" }));
    fireEvent.submit(nameField());

    // Busy at once, before the host has answered; Escape does not close a busy dialog.
    expect(submitButton()).toHaveTextContent("Creating...");
    expect(submitButton()).toBeDisabled();
    fireEvent.keyDown(nameField(), { key: "Escape" });
    expect(screen.getByRole("dialog")).toBeInTheDocument();

    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(await storedRequests()).toEqual([
      { name: "Older", method: "GET", url: "" },
      { name: "  Get user  ", method: "PUT", url: "" },
    ]);
    // A new request goes after everything its folder holds, where a reload finds it too.
    const rows = within(screen.getByRole("list", { name: "Requests" }))
      .getAllByRole("button")
      .filter((button) => !button.hasAttribute("aria-haspopup"));
    expect(rows.map((row) => row.textContent)).toEqual(["GETOlder", "PUT  Get user  "]);
    expect(rows[1]).toHaveAttribute("aria-current", "true");
    expect(screen.getByPlaceholderText("Enter request URL")).toHaveValue("");
    expect(screen.queryByText("Select a request to start")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "New Request" }));
    expect(nameField()).toHaveValue("");
    expect(chosenMethods()).toEqual(["GET"]);
    expect(submitButton()).toHaveTextContent("Create Request");
  });

  it("a failed creation keeps the dialog open with its values, logs, and says so", async () => {
    await openDialog();
    typeName("Doomed");
    fireEvent.click(screen.getByRole("button", { name: "HEAD" }));
    await sqlExecute(host, "ALTER TABLE requests RENAME TO requests_away");
    const errors = captureConsoleErrors();
    try {
      fireEvent.click(submitButton());
      await waitFor(() => expect(submitButton()).toHaveTextContent("Create Request"));

      expect(screen.getByRole("dialog")).toBeInTheDocument();
      expect(submitButton()).toBeEnabled();
      expect(nameField()).toHaveValue("Doomed");
      expect(chosenMethods()).toEqual(["HEAD"]);
      const failure = expect.stringMatching(/no such table: requests/);
      expect(errors.mock.calls).toEqual([
        ["Failed to create request:", failure],
        ["Error creating request:", failure],
      ]);
      expect(toasts).toEqual([{ kind: "error", text: "Failed to create request" }]);
      expect(screen.getByText("Select a request to start")).toBeInTheDocument();
    } finally {
      errors.mockRestore();
      await sqlExecute(host, "ALTER TABLE requests_away RENAME TO requests");
    }

    // Trying again with the kept values works.
    fireEvent.click(submitButton());
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(await storedRequests()).toEqual([{ name: "Doomed", method: "HEAD", url: "" }]);
  });
});
