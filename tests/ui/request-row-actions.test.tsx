// The menu on a request row in the workspace, against the real host: it opens from the row's "…"
// button and from a right-click, and answers the keyboard; Rename types the name in place (Enter
// and leaving the field keep it, Escape gives it up, a blank one is refused with its reason);
// Duplicate selects the copy; Delete asks first and clears the editor of the deleted request;
// F2 and Delete do the same from the list, and only from the list.

import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { inKeyOrder, newId, projectController, requestStore, type Project } from "../../ui/core";
import { ProjectWorkspace } from "../../ui/screens/workspace/ProjectWorkspace";
import type { HostProcess } from "./support/hostProcess";
import { settleViews, withScreenHost } from "./support/screenHost";
import { sqlExecute, sqlSelect } from "./support/sql";
import { typeUrl, urlField } from "./support/workspaceScreen";

let host: HostProcess;

withScreenHost((started) => ({ host } = started));

/** A project with requests written straight to the database, oldest first, each with a URL. */
async function projectWith(names: string[]): Promise<{ project: Project; ids: Record<string, string> }> {
  const project = await projectController.createNewProject("Actions", "", "");
  const ids: Record<string, string> = {};
  for (const name of names) {
    ids[name] = newId();
    await sqlExecute(
      host,
      "INSERT INTO requests (id, collection_id, project_id, name, method, url) VALUES ($1, NULL, $2, $3, 'POST', $4)",
      [ids[name], project.uid, name, `http://api.test/${name.toLowerCase()}`],
    );
    await sqlExecute(host, "INSERT INTO request_headers (id, request_id, key, value) VALUES ($1, $2, 'X-Of', $3)", [
      newId(),
      ids[name],
      name,
    ]);
  }
  return { project, ids };
}

const requestList = () => screen.getByRole("list", { name: "Requests" });
const rowOf = (name: string) => within(requestList()).getByText(name, { selector: "span" }).closest("button")!;
const menuButtonOf = (name: string) => within(requestList()).getByRole("button", { name: `More actions for ${name}` });
const rowNames = () =>
  within(requestList())
    .queryAllByRole("button")
    .filter((button) => !button.hasAttribute("aria-haspopup"))
    .map((row) => row.lastElementChild?.textContent);
const entries = () => within(screen.getByRole("menu")).getAllByRole("menuitem");
const renameField = (name: string) => screen.getByRole<HTMLInputElement>("textbox", { name: `New name for ${name}` });
// The top level's requests in the order a reload lays them out: by their order keys.
const storedNames = async (project: Project) =>
  inKeyOrder(
    await sqlSelect<{ name: string; sort_key: string | null }>(
      host,
      "SELECT name, sort_key FROM requests WHERE project_id = $1 ORDER BY rowid",
      [project.uid],
    ),
  ).map((row) => row.name);

/** The workspace with its list loaded, and the request `selected` chosen in it. */
async function workspace(names: string[], selected?: string) {
  const made = await projectWith(names);
  render(<ProjectWorkspace project={made.project} />);
  await waitFor(() => expect(rowNames()).toEqual(names));
  // The list comes first and its parts after it: the whole load lands before the test goes on.
  await settleViews();
  if (selected) {
    fireEvent.click(rowOf(selected));
    await waitFor(() => expect(urlField()).toHaveValue(`http://api.test/${selected.toLowerCase()}`));
  }
  return made;
}

function chooseEntry(label: string) {
  fireEvent.click(within(screen.getByRole("menu")).getByRole("menuitem", { name: new RegExp(`^${label}`) }));
}

describe("the menu", () => {
  it.each([
    ["the … button", (name: string) => fireEvent.click(menuButtonOf(name))],
    ["a right-click on the row", (name: string) => fireEvent.contextMenu(rowOf(name), { clientX: 40, clientY: 90 })],
  ])(
    "opens from %s with Rename, Duplicate, Move to… and Delete, and closes with a click outside",
    async (_how, open) => {
      await workspace(["First", "Second"]);
      open("Second");
      expect(screen.getByRole("menu", { name: "Actions for Second" })).toBeInTheDocument();
      expect(entries().map((entry) => entry.textContent)).toEqual(["RenameF2", "Duplicate", "Move to…", "DeleteDel"]);
      expect(entries()[0]).toHaveFocus();
      expect(entries().map((entry) => entry.getAttribute("aria-keyshortcuts"))).toEqual(["F2", null, null, "Delete"]);
      expect(menuButtonOf("Second")).toHaveAttribute("aria-expanded", "true");

      fireEvent.click(screen.getByTestId("menu-cover"));
      expect(screen.queryByRole("menu")).toBeNull();
      expect(menuButtonOf("Second")).toHaveAttribute("aria-expanded", "false");
    },
  );

  it("moves through its entries with the arrows, Home and End, and gives the focus back on Escape and Tab", async () => {
    await workspace(["Only"]);
    for (const closing of ["Escape", "Tab"]) {
      act(() => menuButtonOf("Only").focus());
      fireEvent.click(menuButtonOf("Only"));
      const [rename, duplicate, move, remove] = entries();
      const steps: Array<[key: string, focused: HTMLElement]> = [
        ["ArrowDown", duplicate],
        ["ArrowDown", move],
        ["ArrowDown", remove],
        ["ArrowDown", rename],
        ["ArrowUp", remove],
        ["Home", rename],
        ["End", remove],
      ];
      for (const [key, focused] of steps) {
        fireEvent.keyDown(document.activeElement!, { key });
        expect(focused).toHaveFocus();
      }
      fireEvent.keyDown(document.activeElement!, { key: closing });
      expect(screen.queryByRole("menu")).toBeNull();
      expect(menuButtonOf("Only")).toHaveFocus();
    }
  });

  it("shows its button on the selected row and keeps it in the Tab order of every row", async () => {
    await workspace(["Idle", "Chosen"], "Chosen");
    expect(menuButtonOf("Chosen")).toHaveClass("opacity-100");
    expect(menuButtonOf("Idle")).toHaveClass("opacity-0", "group-hover:opacity-100", "group-focus-within:opacity-100");
    for (const name of ["Idle", "Chosen"]) expect(menuButtonOf(name)).not.toHaveAttribute("tabindex");
  });
});

describe("renaming in place", () => {
  const cases: Array<
    [how: string, typed: string, finish: (field: HTMLElement) => void, shown: string, stored: string]
  > = [
    [
      "Enter keeps the trimmed name",
      "  Renamed  ",
      (f) => fireEvent.keyDown(f, { key: "Enter" }),
      "Renamed",
      "Renamed",
    ],
    ["leaving the field keeps it", "Left behind", (f) => fireEvent.blur(f), "Left behind", "Left behind"],
    ["Escape gives it up", "Not kept", (f) => fireEvent.keyDown(f, { key: "Escape" }), "Old", "Old"],
  ];

  it.each(cases)("%s", async (_how, typed, finish, shown, stored) => {
    const { project } = await workspace(["Old", "Other"]);
    fireEvent.click(menuButtonOf("Old"));
    chooseEntry("Rename");
    const field = renameField("Old");
    expect(field).toHaveFocus();
    expect(field).toHaveValue("Old");
    expect([field.selectionStart, field.selectionEnd]).toEqual([0, 3]);

    fireEvent.change(field, { target: { value: typed } });
    finish(field);
    await waitFor(() => expect(screen.queryByRole("textbox", { name: "New name for Old" })).toBeNull());
    expect(rowNames()).toEqual([shown, "Other"]);
    expect(await storedNames(project)).toEqual([stored, "Other"]);
  });

  it.each([
    ["Enter", (f: HTMLElement) => fireEvent.keyDown(f, { key: "Enter" })],
    ["leaving the field", (f: HTMLElement) => fireEvent.blur(f)],
  ])("refuses a blank name on %s, says why and stays open until it is fixed", async (_how, finish) => {
    const { project } = await workspace(["Named"]);
    fireEvent.click(menuButtonOf("Named"));
    chooseEntry("Rename");
    const field = renameField("Named");
    fireEvent.change(field, { target: { value: "   " } });
    finish(field);
    expect(await screen.findByRole("alert")).toHaveTextContent("Give the request a name");
    expect(field).toHaveAttribute("aria-invalid", "true");
    expect(field).toHaveAccessibleDescription("Give the request a name");
    expect(await storedNames(project)).toEqual(["Named"]);

    // Typing clears the reason; the fixed name is kept.
    fireEvent.change(field, { target: { value: "Fixed" } });
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.keyDown(field, { key: "Enter" });
    await waitFor(() => expect(rowNames()).toEqual(["Fixed"]));
    expect(await storedNames(project)).toEqual(["Fixed"]);
  });

  it("gives the focus back to the row after Enter, and keeps the editor's unsaved edits", async () => {
    await workspace(["Edited"], "Edited");
    typeUrl("http://api.test/typed-but-not-saved");
    const row = rowOf("Edited");
    act(() => row.focus());
    fireEvent.keyDown(row, { key: "F2" });
    // Keys typed into the field are the field's own.
    for (const key of ["Delete", "F2"]) fireEvent.keyDown(renameField("Edited"), { key });
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.change(renameField("Edited"), { target: { value: "Edited again" } });
    fireEvent.keyDown(renameField("Edited"), { key: "Enter" });
    await waitFor(() => expect(rowNames()).toEqual(["Edited again"]));
    // The row is drawn again under its new name before the focus comes back to it.
    await waitFor(() => expect(rowOf("Edited again")).toHaveFocus());
    expect(urlField()).toHaveValue("http://api.test/typed-but-not-saved");
  });
});

describe("duplicating", () => {
  it("puts the copy under the original with its parts, and selects it", async () => {
    const { project, ids } = await workspace(["Source", "Later"], "Later");
    fireEvent.contextMenu(rowOf("Source"), { clientX: 30, clientY: 60 });
    chooseEntry("Duplicate");
    await waitFor(() => expect(rowNames()).toEqual(["Source", "Source copy", "Later"]));
    // Selected once it has its place in the order too.
    await waitFor(() => expect(rowOf("Source copy")).toHaveAttribute("aria-current", "true"));
    expect(rowOf("Later")).not.toHaveAttribute("aria-current");
    await waitFor(() => expect(urlField()).toHaveValue("http://api.test/source"));
    expect(await storedNames(project)).toEqual(["Source", "Source copy", "Later"]);
    const copy = requestStore.getSnapshot().requestsByProject[project.uid][1];
    expect(copy.id).not.toBe(ids.Source);
    expect(copy.headers).toEqual([{ key: "X-Of", value: "Source", active: true }]);
  });
});

describe("deleting", () => {
  it("asks first, naming the request: Cancel keeps it, with the focus back on the … button", async () => {
    const { project } = await workspace(["Keep me"]);
    const button = menuButtonOf("Keep me");
    act(() => button.focus());
    fireEvent.click(button);
    chooseEntry("Delete");
    const dialog = screen.getByRole("dialog", { name: "Delete Request" });
    expect(dialog).toHaveTextContent('Delete the request "Keep me"?');
    expect(within(dialog).getByRole("button", { name: "Cancel" })).toHaveFocus();

    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(menuButtonOf("Keep me")).toHaveFocus();
    expect(rowNames()).toEqual(["Keep me"]);
    expect(await storedNames(project)).toEqual(["Keep me"]);
  });

  it.each([
    ["the selected request, whose editor clears", "Doomed", true],
    ["another request, leaving the editor as it is", "Spare", false],
  ])("deletes %s", async (_what, doomed, clears) => {
    const { project, ids } = await workspace(["Doomed", "Spare"], "Doomed");
    fireEvent.click(menuButtonOf(doomed));
    chooseEntry("Delete");
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Delete Request" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    const left = ["Doomed", "Spare"].filter((name) => name !== doomed);
    expect(rowNames()).toEqual(left);
    expect(await storedNames(project)).toEqual(left);
    expect(await sqlSelect(host, "SELECT 1 FROM request_headers WHERE request_id = $1", [ids[doomed]])).toEqual([]);
    if (clears) {
      expect(screen.getByText("Select a request to start")).toBeInTheDocument();
      expect(screen.queryByRole("textbox", { name: "Request URL" })).toBeNull();
    } else {
      expect(urlField()).toHaveValue("http://api.test/doomed");
    }
  });
});

describe("the keys F2 and Delete", () => {
  const places: Array<[where: string, acts: boolean, target: () => HTMLElement]> = [
    ["on the selected row", true, () => rowOf("Picked")],
    ["on another row", true, () => rowOf("Beside")],
    ["on a row's … button", true, () => menuButtonOf("Beside")],
    ["in the URL field", false, () => urlField()],
    ["in the sidebar's filter", false, () => screen.getByPlaceholderText("Filter...")],
    ["on the New Request button", false, () => screen.getByRole("button", { name: "New Request" })],
  ];

  it.each(places)("pressed %s, act on the selected request: %s", async (_where, acts, target) => {
    await workspace(["Beside", "Picked"], "Picked");
    act(() => target().focus());
    fireEvent.keyDown(target(), { key: "F2" });
    expect(screen.queryByRole("textbox", { name: "New name for Picked" }) !== null).toBe(acts);
    if (acts) fireEvent.keyDown(renameField("Picked"), { key: "Escape" });
    expect(screen.queryByRole("textbox", { name: /^New name for/ })).toBeNull();

    act(() => target().focus());
    fireEvent.keyDown(target(), { key: "Delete" });
    const dialog = screen.queryByRole("dialog", { name: "Delete Request" });
    expect(dialog !== null).toBe(acts);
    if (dialog) {
      expect(dialog).toHaveTextContent('Delete the request "Picked"?');
      fireEvent.keyDown(document.activeElement!, { key: "Escape" });
      expect(screen.queryByRole("dialog")).toBeNull();
    }
  });

  it("do nothing with a modifier, without a selected request, or while a dialog is open", async () => {
    await workspace(["Alone"]);
    fireEvent.keyDown(rowOf("Alone"), { key: "F2" });
    fireEvent.keyDown(rowOf("Alone"), { key: "Delete" });
    expect(screen.queryByRole("textbox", { name: /^New name for/ })).toBeNull();
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.click(rowOf("Alone"));
    await waitFor(() => expect(urlField()).toBeInTheDocument());
    fireEvent.keyDown(rowOf("Alone"), { key: "Delete", shiftKey: true });
    fireEvent.keyDown(rowOf("Alone"), { key: "F2", ctrlKey: true });
    expect(screen.queryByRole("textbox", { name: /^New name for/ })).toBeNull();
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "New Request" }));
    expect(screen.getByRole("dialog", { name: "Create New Request" })).toBeInTheDocument();
    fireEvent.keyDown(rowOf("Alone"), { key: "Delete" });
    fireEvent.keyDown(rowOf("Alone"), { key: "F2" });
    expect(screen.queryByRole("dialog", { name: "Delete Request" })).toBeNull();
    expect(screen.queryByRole("textbox", { name: /^New name for/ })).toBeNull();
  });
});
