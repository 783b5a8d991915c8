// The environments dialog against the real host: environments created, renamed, duplicated and
// deleted (after a question naming them), names refused with the controller's texts, rows saved
// as JSON as they are typed and when the table is left, notes on keys that will not resolve as
// typed, an unreadable table shown read-only beside working ones, Escape, and secret rows masked.

import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { environmentController, NAME_REQUIRED_TEXT, type Project } from "../../ui/core";
import { captureConsoleErrors, type Toast } from "./support/core";
import type { HostProcess } from "./support/hostProcess";
import { settleViews, withScreenHost } from "./support/screenHost";
import { sqlSelect } from "./support/sql";
import {
  chooseEnvironment,
  insertEnvironment,
  newProject,
  openDialog,
  openWorkspace,
  rowsText,
  storedBase,
  storedEnvironments,
} from "./support/environments";

let host: HostProcess;
let toasts: Toast[];
let project: Project;

withScreenHost((started) => ({ host, toasts } = started));
beforeEach(async () => {
  project = await newProject("Dialog");
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const dialog = () => screen.getByRole("dialog", { name: "Environments" });
const list = () => within(dialog()).getByRole("navigation", { name: "Variable tables" });
const listNames = () =>
  within(list())
    .getAllByRole("button", { name: /.*/ })
    .filter(
      (b) => !/^(Rename|Duplicate|Delete) |^New environment$/.test(b.getAttribute("aria-label") ?? b.textContent!),
    )
    .map((b) => b.textContent);
const selectedName = () => within(list()).getByRole("button", { current: true }).textContent;
const nameField = () => within(dialog()).getByRole("textbox", { name: /^(New environment name|New name for .*)$/ });
const table = () => within(dialog()).getByRole("table");

function typeName(name: string) {
  fireEvent.change(nameField(), { target: { value: name } });
  fireEvent.keyDown(nameField(), { key: "Enter" });
}

async function createEnvironment(name: string) {
  fireEvent.click(within(dialog()).getByRole("button", { name: "New environment" }));
  typeName(name);
  await waitFor(() => expect(selectedName()).toBe(name.trim()));
}

/** Types a key and a value into the table's empty last row. */
function addRow(key: string, value: string) {
  fireEvent.change(within(table()).getByRole("textbox", { name: "New key" }), { target: { value: key } });
  const n = within(table()).getAllByRole("row").length - 2;
  fireEvent.change(within(table()).getByLabelText(`Value ${n}`), { target: { value } });
}

const notes = () => {
  const found = within(dialog()).queryByRole("list", { name: "Notes on the variables" });
  return found
    ? within(found)
        .getAllByRole("listitem")
        .map((li) => li.textContent)
    : [];
};

describe("environments", () => {
  it("creates one named in place with Enter, selected and stored with an empty table", async () => {
    await openDialog(project);
    expect(listNames()).toEqual(["Base variables"]);
    expect(selectedName()).toBe("Base variables");
    await createEnvironment("  Local ");
    expect(listNames()).toEqual(["Base variables", "Local"]);
    expect(within(dialog()).getByRole("heading", { name: "Local" })).toBeInTheDocument();
    expect(await storedEnvironments(host, project)).toEqual([{ name: "Local", variables: "[]" }]);
  });

  it.each([
    ["a blank name", "   ", NAME_REQUIRED_TEXT],
    ["a taken name, in other case", "local", 'An environment named "local" already exists'],
  ])("refuses %s with its text under the field, which stays open", async (_what, name, text) => {
    await insertEnvironment(host, project, "Local", "[]");
    await openDialog(project);
    fireEvent.click(within(dialog()).getByRole("button", { name: "New environment" }));
    typeName(name);
    expect(await within(dialog()).findByRole("alert")).toHaveTextContent(text);
    expect(nameField()).toHaveAttribute("aria-invalid", "true");
    expect(await storedEnvironments(host, project)).toEqual([{ name: "Local", variables: "[]" }]);
  });

  it("gives up a new name with Escape, leaving the dialog open", async () => {
    await openDialog(project);
    fireEvent.click(within(dialog()).getByRole("button", { name: "New environment" }));
    fireEvent.change(nameField(), { target: { value: "Half typed" } });
    fireEvent.keyDown(nameField(), { key: "Escape" });
    expect(within(dialog()).queryByRole("textbox", { name: "New environment name" })).toBeNull();
    expect(listNames()).toEqual(["Base variables"]);
    // With no field open, Escape closes the dialog.
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("renames in place, refusing a taken name, and Escape keeps the old one", async () => {
    await insertEnvironment(host, project, "Local", "[]");
    await insertEnvironment(host, project, "Staging", "[]");
    await openDialog(project);
    fireEvent.click(within(list()).getByRole("button", { name: "Rename Local" }));
    expect(nameField()).toHaveValue("Local");
    typeName("STAGING");
    expect(await within(dialog()).findByRole("alert")).toHaveTextContent(
      'An environment named "STAGING" already exists',
    );
    fireEvent.keyDown(nameField(), { key: "Escape" });
    expect(listNames()).toEqual(["Base variables", "Local", "Staging"]);

    fireEvent.click(within(list()).getByRole("button", { name: "Rename Local" }));
    typeName("Development");
    await waitFor(() => expect(listNames()).toEqual(["Base variables", "Development", "Staging"]));
    expect((await storedEnvironments(host, project)).map((e) => e.name)).toEqual(["Development", "Staging"]);
  });

  it("duplicates one with its rows as <name> copy, then <name> copy 2, selecting the copy", async () => {
    const rows = rowsText([
      { key: "host", value: "staging.test" },
      { key: "port", value: "8443", enabled: false },
    ]);
    await insertEnvironment(host, project, "Staging", rows);
    await openDialog(project);
    for (const copy of ["Staging copy", "Staging copy 2"]) {
      fireEvent.click(within(list()).getByRole("button", { name: "Duplicate Staging" }));
      await waitFor(() => expect(selectedName()).toBe(copy));
    }
    expect(within(table()).getByLabelText("Value 1")).toHaveValue("staging.test");
    expect(await storedEnvironments(host, project)).toEqual([
      { name: "Staging", variables: rows },
      { name: "Staging copy", variables: rows },
      { name: "Staging copy 2", variables: rows },
    ]);
  });

  it("asks before deleting, naming it and its variables' count; Cancel and Escape keep it", async () => {
    const id = await insertEnvironment(
      host,
      project,
      "Staging",
      rowsText([{ key: "host" }, { key: "token" }, { key: "" }]),
    );
    await environmentController.loadProject(project.uid);
    await environmentController.setActiveEnvironment(project.uid, id);
    await openDialog(project);

    const ask = () => {
      fireEvent.click(within(list()).getByRole("button", { name: "Delete Staging" }));
      return within(dialog()).getByRole("alertdialog", { name: 'Delete environment "Staging"?' });
    };
    // A row without a key is no variable.
    expect(ask()).toHaveTextContent("Its 2 variables go with it. This cannot be undone.");
    expect(within(dialog()).getByRole("button", { name: "Cancel" })).toHaveFocus();
    fireEvent.click(within(dialog()).getByRole("button", { name: "Cancel" }));
    expect(within(dialog()).queryByRole("alertdialog")).toBeNull();
    ask();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(within(dialog()).queryByRole("alertdialog")).toBeNull();
    expect(dialog()).toBeInTheDocument();

    fireEvent.click(within(ask()).getByRole("button", { name: "Delete environment" }));
    await waitFor(() => expect(listNames()).toEqual(["Base variables"]));
    expect(selectedName()).toBe("Base variables");
    expect(await storedEnvironments(host, project)).toEqual([]);
    // It was the chosen one: none is now.
    expect(await storedBase(host, project)).toMatchObject({ active_environment_id: null });
    expect(screen.getByRole("combobox", { name: "Environment" })).toHaveTextContent("No environment");
    expect(toasts).toEqual([]);
  });
});

describe("the keyboard", () => {
  it("stays inside the dialog: Tab wraps at either end, and closing gives the focus back to the picker", async () => {
    await insertEnvironment(host, project, "Local", "[]");
    await openWorkspace(project);
    // As a pointer press would, before the list opens.
    screen.getByRole("combobox", { name: "Environment" }).focus();
    chooseEnvironment("Manage environments…");
    const close = within(dialog()).getByRole("button", { name: "Close" });
    const lastKey = within(table()).getByRole("textbox", { name: "New value" });
    expect(dialog()).toHaveFocus();
    fireEvent.keyDown(dialog(), { key: "Tab" });
    expect(close).toHaveFocus();
    fireEvent.keyDown(close, { key: "Tab", shiftKey: true });
    expect(lastKey).toHaveFocus();
    fireEvent.keyDown(lastKey, { key: "Tab" });
    expect(close).toHaveFocus();

    fireEvent.keyDown(close, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("combobox", { name: "Environment" })).toHaveFocus();
  });
});

describe("rows", () => {
  it("saves the base table as JSON as it is typed, a switched-off row kept with its switch", async () => {
    await openDialog(project);
    addRow("host", "api.example.test");
    addRow("debug", "1");
    fireEvent.click(within(table()).getByRole("checkbox", { name: "Use row 2" }));
    await waitFor(async () =>
      expect(JSON.parse((await storedBase(host, project))?.variables ?? "[]")).toEqual([
        { key: "host", value: "api.example.test", enabled: true, secret: false },
        { key: "debug", value: "1", enabled: false, secret: false },
      ]),
    );
    fireEvent.click(within(table()).getByRole("button", { name: "Delete row 1" }));
    await waitFor(async () =>
      expect(JSON.parse((await storedBase(host, project))?.variables ?? "[]")).toEqual([
        { key: "debug", value: "1", enabled: false, secret: false },
      ]),
    );
  });

  it.each([
    ["closed", () => fireEvent.click(within(dialog()).getByRole("button", { name: "Close" }))],
    ["left for another table", () => fireEvent.click(within(list()).getByRole("button", { name: "Local" }))],
  ])("writes the waiting edits at once when the table is %s", async (_how, leave) => {
    await insertEnvironment(host, project, "Local", "[]");
    await openDialog(project);
    const save = vi.spyOn(environmentController, "saveVariables");
    addRow("host", "a");
    fireEvent.change(within(table()).getByLabelText("Value 1"), { target: { value: "ab" } });
    // Edits wait for the next one before they are written.
    expect(save).not.toHaveBeenCalled();
    leave();
    expect(save.mock.calls).toEqual([
      [project.uid, null, [{ key: "host", value: "ab", enabled: true, secret: false }]],
    ]);
    await waitFor(async () =>
      expect((await storedBase(host, project))?.variables).toBe(rowsText([{ key: "host", value: "ab" }])),
    );
  });

  it("keeps each environment's rows apart from the base table's", async () => {
    await openDialog(project);
    addRow("host", "base.test");
    await createEnvironment("Local");
    addRow("host", "localhost");
    fireEvent.click(within(dialog()).getByRole("button", { name: "Close" }));
    await waitFor(async () =>
      expect(await storedEnvironments(host, project)).toEqual([
        { name: "Local", variables: rowsText([{ key: "host", value: "localhost" }]) },
      ]),
    );
    expect((await storedBase(host, project))?.variables).toBe(rowsText([{ key: "host", value: "base.test" }]));
  });

  it("tells a failed save with the controller's text", async () => {
    await openDialog(project);
    vi.spyOn(environmentController, "saveVariables").mockRejectedValueOnce(new Error("disk full"));
    const errors = captureConsoleErrors();
    addRow("host", "x");
    fireEvent.click(within(dialog()).getByRole("button", { name: "Close" }));
    await waitFor(() =>
      expect(toasts).toEqual([{ kind: "error", text: "The variables could not be saved", detail: "disk full" }]),
    );
    expect(errors).toHaveBeenCalledWith("Failed to save variables:", expect.any(Error));
  });

  it.each([
    [
      [{ key: "host name" }],
      ['"host name" can\'t be used as {{name}}: use letters, digits, _ . - and start with a letter or _'],
    ],
    [[{ key: "1st" }], ['"1st" can\'t be used as {{name}}: use letters, digits, _ . - and start with a letter or _']],
    [[{ key: "token" }, { key: "token", enabled: false }], ['"token" appears twice; the last switched-on row wins']],
    [[{ key: "a" }, { key: " a " }, { key: "a" }], ['"a" appears 3 times; the last switched-on row wins']],
    [[{ key: "api.v2-url_x" }, { key: "_x" }, { key: "" }, { key: "" }], []],
  ])("notes on the rows %j", async (rows, expected) => {
    await insertEnvironment(host, project, "Notes", rowsText(rows));
    await openDialog(project);
    fireEvent.click(within(list()).getByRole("button", { name: "Notes" }));
    expect(notes()).toEqual(expected);
  });

  it("updates the notes as keys are typed", async () => {
    await openDialog(project);
    addRow("host", "a");
    expect(notes()).toEqual([]);
    fireEvent.change(within(table()).getByLabelText("Key 1"), { target: { value: "host name" } });
    expect(notes()).toEqual([
      '"host name" can\'t be used as {{name}}: use letters, digits, _ . - and start with a letter or _',
    ]);
  });
});

describe("an unreadable table", () => {
  it("shows why instead of rows, read-only and deletable, while the other environments work", async () => {
    await insertEnvironment(host, project, "Broken", '{"key":"host"}');
    await insertEnvironment(host, project, "Good", rowsText([{ key: "host", value: "good.test" }]));
    await openDialog(project);
    expect(within(list()).getByRole("button", { name: /^Broken/ })).toHaveTextContent("Brokenunreadable");

    fireEvent.click(within(list()).getByRole("button", { name: /^Broken/ }));
    expect(within(dialog()).getByRole("status")).toHaveTextContent(
      "The stored variables cannot be read: the JSON is an object, not a list of rows. It is left as it is; the environment can still be deleted.",
    );
    expect(within(dialog()).queryByRole("table")).toBeNull();
    expect(within(list()).getByRole("button", { name: "Delete Broken" })).toBeEnabled();

    fireEvent.click(within(list()).getByRole("button", { name: "Good" }));
    fireEvent.change(within(table()).getByLabelText("Value 1"), { target: { value: "better.test" } });
    fireEvent.click(within(dialog()).getByRole("button", { name: "Close" }));
    await waitFor(async () =>
      expect(await storedEnvironments(host, project)).toEqual([
        { name: "Broken", variables: '{"key":"host"}' },
        { name: "Good", variables: rowsText([{ key: "host", value: "better.test" }]) },
      ]),
    );
  });
});

describe("secret rows", () => {
  // The host's secret store answers only once its plugin is built in; until then a save of a
  // secret row fails with the host's text, so only what the dialog shows is checked there.
  let secretsAvailable = false;
  beforeAll(async () => {
    secretsAvailable = await host.call("plugin:secrets|store").then(
      () => true,
      () => false,
    );
  });

  it("masks a secret row's value until its Show button is pressed", async () => {
    captureConsoleErrors();
    await openDialog(project);
    addRow("token", "s3cret");
    const value = within(table()).getByLabelText("Value 1");
    expect(value).toHaveAttribute("type", "text");
    fireEvent.click(within(table()).getByRole("checkbox", { name: "Secret row 1" }));
    expect(value).toHaveAttribute("type", "password");
    fireEvent.click(within(table()).getByRole("button", { name: "Show value 1" }));
    expect(value).toHaveAttribute("type", "text");
    expect(value).toHaveValue("s3cret");
    fireEvent.click(within(table()).getByRole("button", { name: "Hide value 1" }));
    expect(value).toHaveAttribute("type", "password");
    // A row that is not secret has nothing to show or hide.
    addRow("host", "a");
    expect(within(table()).queryByRole("button", { name: "Show value 2" })).toBeNull();
  });

  it("stores a secret row with its value blanked, and says once where a file keeps the values", async (context) => {
    if (!secretsAvailable) context.skip();
    await openDialog(project);
    addRow("token", "s3cret");
    fireEvent.click(within(table()).getByRole("checkbox", { name: "Secret row 1" }));
    await waitFor(async () =>
      expect((await storedBase(host, project))?.variables).toBe(rowsText([{ key: "token", value: "", secret: true }])),
    );
    // The dialog asks the host where secret values go; its answer lands here, not mid-check.
    await settleViews();
    const { store, path } = await host.call<{ store: string; path: string }>("plugin:secrets|store");
    const told = () => within(dialog()).queryByText(/No Secret Service answered/);
    if (store === "file") {
      await waitFor(() => expect(told()).toHaveTextContent(`secret values are kept in ${path}, readable only by you`));
      await waitFor(async () =>
        expect(await sqlSelect(host, "SELECT value FROM settings WHERE key = 'secrets_file_notice_shown'")).toEqual([
          { value: "true" },
        ]),
      );
      fireEvent.click(within(dialog()).getByRole("button", { name: "Close" }));
      chooseEnvironment("Manage environments…");
    }
    expect(told()).toBeNull();
  });
});
