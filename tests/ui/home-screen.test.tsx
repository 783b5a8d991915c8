// The home screen against the real host: the project list loaded once, search, creating and
// deleting projects through the dialogs, the card menu, and the header's buttons.

import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { captureConsoleErrors } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { flush, loadScreens, selectsOf, until, type Screens } from "./support/screens";
import { sqlExecute, sqlSelect } from "./support/sql";

let host: HostProcess;
let ui: Screens;

async function seed(...names: string[]) {
  // Inserted oldest first; the list shows newest first.
  for (const [i, name] of names.entries()) {
    await sqlExecute(
      host,
      "INSERT INTO projects (uid, name, description, iconColor, lastOpenAt, created_at) VALUES ($1, $2, $3, $4, $5, $6)",
      [`p${i}`, name, `About ${name}`, "#abc", null, `2026-01-0${i + 1} 00:00:00`],
    );
  }
}

async function renderShell() {
  const { AppShell } = ui.shell;
  render(<AppShell />);
  await until(
    () => host.events.some((e) => e.kind === "answered" && e.cmd === "plugin:sql|select"),
    "the project list",
  );
  await act(flush);
}

/** The whole card of a project; its name is the button that opens it. */
const cardOf = (name: string) =>
  screen.getByRole("button", { name: `Open project ${name}` }).closest<HTMLElement>("[data-project]")!;

const cardNames = () =>
  screen.queryAllByRole("button", { name: /^Open project / }).map((card) => card.getAttribute("aria-label")!.slice(13));

beforeEach(async () => {
  host = startHost();
  ui = await loadScreens(host);
});
afterEach(async () => {
  cleanup();
  await host.stop();
});

describe("project panel", () => {
  it("loads the list once at creation, newest first, and not again when Home is shown again", async () => {
    await seed("Old", "New");
    await renderShell();
    expect(cardNames()).toEqual(["New", "Old"]);
    fireEvent.click(screen.getByRole("button", { name: "Open project Old" }));
    fireEvent.click(screen.getByRole("tab", { name: /Home/ }));
    await act(flush);
    expect(selectsOf(host, "FROM projects")).toHaveLength(1);
  });

  it("filters by name as the user types, with the border and title telling the outcome", async () => {
    await seed("My API", "Rapid", "Billing");
    await renderShell();
    const panel = screen.getByRole("region", { name: "Your projects" });
    const search = screen.getByRole("textbox", { name: "Search project" });
    expect(panel).toHaveClass("border-transparent");
    expect(screen.queryByRole("button", { name: "Clear search" })).toBeNull();

    fireEvent.change(search, { target: { value: "api" } });
    expect(cardNames()).toEqual(["Rapid", "My API"]);
    expect(panel).toHaveClass("border-green-500");
    expect(within(panel).getByText("Filtered by:", { exact: false })).toBeInTheDocument();

    fireEvent.change(search, { target: { value: "nothing like it" } });
    expect(cardNames()).toEqual([]);
    expect(screen.getByText("New project")).toBeInTheDocument();
    expect(panel).toHaveClass("border-red-500");
    expect(within(panel).getByText("nothing like it")).toBeInTheDocument();

    fireEvent.click(screen.getByRole("button", { name: "Clear search" }));
    expect(search).toHaveValue("");
    expect(cardNames()).toEqual(["Billing", "Rapid", "My API"]);
    expect(panel).toHaveClass("border-transparent");
    expect(within(panel).getByText("Manage your projects")).toBeInTheDocument();
  });

  it("shows the info toast for the user button", async () => {
    await renderShell();
    fireEvent.click(screen.getByRole("button", { name: "User" }));
    expect(ui.toasts).toEqual([{ kind: "info", text: "User not implemented yet" }]);
  });
});

describe("create project dialog", () => {
  const openDialog = () => {
    fireEvent.click(screen.getByText("New project"));
    return screen.getByRole("dialog", { name: "Create New Project" });
  };

  it("focuses the name, keeps submit disabled for blank names, and stores the name as typed", async () => {
    await seed("Existing");
    await renderShell();
    const dialog = openDialog();
    const name = within(dialog).getByPlaceholderText("My Awesome API");
    const submit = within(dialog).getByRole("button", { name: "Create Project" });
    expect(document.activeElement).toBe(name);
    expect(submit).toBeDisabled();

    fireEvent.change(name, { target: { value: "   " } });
    expect(submit).toBeDisabled();
    fireEvent.submit(name.closest("form")!);
    await act(flush);
    expect(await sqlSelect(host, "SELECT name FROM projects")).toEqual([{ name: "Existing" }]);

    fireEvent.change(name, { target: { value: "  Spaced  " } });
    fireEvent.change(within(dialog).getByPlaceholderText("What is this project about?"), {
      target: { value: "line one\nline two" },
    });
    fireEvent.submit(name.closest("form")!);
    expect(within(dialog).getByRole("button", { name: "Creating..." })).toBeDisabled();
    await until(() => screen.queryByRole("dialog") === null, "the dialog to close");

    expect(cardNames()).toEqual(["  Spaced  ", "Existing"]);
    const rows = await sqlSelect(host, "SELECT name, description, iconColor FROM projects WHERE name LIKE '%Spaced%'");
    expect(rows).toEqual([
      { name: "  Spaced  ", description: "line one\nline two", iconColor: expect.stringMatching(/^#[0-9a-f]{1,6}$/) },
    ]);
    expect(ui.toasts).toEqual([]);

    // Emptied after a successful create.
    const again = openDialog();
    expect(within(again).getByPlaceholderText("My Awesome API")).toHaveValue("");
  });

  it("keeps what was typed when closed, and stays open with it when the create fails", async () => {
    await renderShell();
    let dialog = openDialog();
    fireEvent.change(within(dialog).getByPlaceholderText("My Awesome API"), { target: { value: "Kept" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();

    dialog = openDialog();
    const name = within(dialog).getByPlaceholderText("My Awesome API");
    expect(name).toHaveValue("Kept");
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();

    dialog = openDialog();
    await sqlExecute(host, "ALTER TABLE projects RENAME TO projects_away");
    const errors = captureConsoleErrors();
    fireEvent.submit(within(dialog).getByPlaceholderText("My Awesome API").closest("form")!);
    await until(() => errors.mock.calls.some((call) => call[0] === "Error creating project:"), "the logged failure");
    await act(flush);
    expect(errors.mock.calls.map((call) => call[0])).toEqual(["Failed to create project:", "Error creating project:"]);
    errors.mockRestore();
    expect(screen.getByRole("dialog", { name: "Create New Project" })).toBeInTheDocument();
    expect(screen.getByPlaceholderText("My Awesome API")).toHaveValue("Kept");
    expect(screen.getByRole("button", { name: "Create Project" })).toBeEnabled();
    expect(ui.toasts).toEqual([]);
    await sqlExecute(host, "ALTER TABLE projects_away RENAME TO projects");
  });
});

describe("card menu and delete dialog", () => {
  it("opens the menu without opening the project; the cover only closes it", async () => {
    await seed("First", "Second");
    await renderShell();
    const second = cardOf("Second");
    fireEvent.click(within(second).getByRole("button", { name: "Project menu" }));
    expect(screen.getByRole("menu")).toBeInTheDocument();
    expect(ui.core.workspaceStore.getSnapshot().tabs).toHaveLength(1);

    fireEvent.click(screen.getByTestId("menu-cover"));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(ui.core.workspaceStore.getSnapshot().tabs).toHaveLength(1);

    fireEvent.click(within(second).getByRole("button", { name: "Project menu" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Export" }));
    expect(screen.getByRole("dialog", { name: 'Export "Second"' })).toBeInTheDocument();
    expect(screen.queryByRole("menu")).toBeNull();
    expect(ui.core.workspaceStore.getSnapshot().tabs).toHaveLength(1);
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("deletes the chosen project after confirmation and closes its tab", async () => {
    await seed("Keep", "Doomed");
    await renderShell();
    fireEvent.click(screen.getByRole("button", { name: "Open project Doomed" }));
    fireEvent.click(screen.getByRole("tab", { name: /Home/ }));
    const card = cardOf("Doomed");
    fireEvent.click(within(card).getByRole("button", { name: "Project menu" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Delete" }));

    const dialog = screen.getByRole("dialog", { name: "Delete Project" });
    expect(dialog).toHaveTextContent('Are you sure you want to delete all the APIs in the project "Doomed"?');
    expect(dialog).toHaveTextContent("This action cannot be undone");
    fireEvent.click(within(dialog).getByRole("button", { name: "Delete Project" }));
    expect(within(dialog).getByRole("button", { name: "Deleting..." })).toBeDisabled();
    expect(within(dialog).getByRole("button", { name: "Cancel" })).toBeDisabled();

    await until(() => screen.queryByRole("dialog") === null, "the dialog to close");
    await until(() => cardNames().length === 1, "the card to go");
    expect(cardNames()).toEqual(["Keep"]);
    expect(screen.getAllByRole("tab").map((tab) => tab.textContent)).toEqual(["Home"]);
    expect(await sqlSelect(host, "SELECT name FROM projects")).toEqual([{ name: "Keep" }]);
  });
});
