// The keyboard layer in the whole shell against the real host: each shortcut's effect on the
// Home tab and on a project tab, from inside a text field too; tab switching that wraps and a
// Home tab that Ctrl+W never closes; nothing while a dialog, a menu or an open list holds the
// keyboard; and the sheet that lists every shortcut, opened by Ctrl+/ or from the settings.

import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { matchesKeys } from "../../ui/screens/shared/shortcuts/keyCombination";
import { SHORTCUTS } from "../../ui/screens/shared/shortcuts/shortcuts";
import { startHost, type HostProcess } from "./support/hostProcess";
import { loadScreens, until, type Screens } from "./support/screens";
import { sqlExecute } from "./support/sql";

let host: HostProcess;
let ui: Screens;

const PROJECTS = ["Alpha", "Beta", "Gamma"];

// One host for the file: the tests only read its projects. Each test loads a fresh interface core
// (new stores, the Home tab alone) and renders the shell anew.
function withShell() {
  beforeAll(async () => {
    host = startHost();
    for (const [i, name] of PROJECTS.entries()) {
      await sqlExecute(
        host,
        "INSERT INTO projects (uid, name, description, iconColor, lastOpenAt, created_at) VALUES ($1, $2, '', '', NULL, $3)",
        [`p${i}`, name, `2026-01-0${i + 1} 00:00:00`],
      );
    }
    await sqlExecute(
      host,
      "INSERT INTO requests (id, collection_id, project_id, name, method, url) VALUES ('r1', NULL, 'p0', 'Users', 'GET', 'https://example.test/users')",
    );
    await sqlExecute(
      host,
      "INSERT INTO request_body (id, request_id, body_type, raw_data) VALUES ('b1', 'r1', 'none', NULL)",
    );
    // The first load compiles the whole interface; on a busy machine that alone can outlast the
    // per-test hook limit, so it happens once here, with room.
    await loadScreens(host);
  }, 60_000);
  afterAll(() => host.stop());
  beforeEach(async () => {
    ui = await loadScreens(host);
    render(<ui.shell.AppShell />);
    await until(() => ui.core.workspaceStore.getSnapshot().projects.length === 3, "the projects");
  });
  afterEach(cleanup);
}

type Combination = { key: string; ctrlKey?: boolean; shiftKey?: boolean; altKey?: boolean; code?: string };

const CTRL = (key: string, more: Partial<Combination> = {}): Combination => ({ key, ctrlKey: true, ...more });

/** Presses the keys on whatever has the focus; false when the press was taken (default prevented). */
const press = (keys: Combination) => fireEvent.keyDown(document.activeElement ?? document.body, keys);

const tabTitles = () => screen.getAllByRole("tab").map((tab) => tab.textContent);
const activeTitle = () =>
  screen.getAllByRole("tab").find((tab) => tab.getAttribute("aria-selected") === "true")?.textContent;
const dialogTitles = () =>
  screen
    .queryAllByRole("dialog")
    .map((d) => document.getElementById(d.getAttribute("aria-labelledby") ?? "")?.textContent);
const openCard = (name: string) => fireEvent.click(screen.getByRole("button", { name: `Open project ${name}` }));

/** Opens every project's tab, leaving the named one active. */
function openAllAndSelect(name: string) {
  for (const project of PROJECTS) {
    openCard(project);
    fireEvent.click(screen.getByRole("tab", { name: /Home/ }));
  }
  fireEvent.click(screen.getByRole("tab", { name: new RegExp(name) }));
}

/** Opens Alpha's request and puts the focus in its URL field, as a user typing there would. */
async function focusInUrl(): Promise<HTMLInputElement> {
  openCard("Alpha");
  fireEvent.click(await screen.findByText("Users"));
  const url = await screen.findByRole<HTMLInputElement>("textbox", { name: "Request URL" });
  url.focus();
  url.setSelectionRange(3, 3);
  return url;
}

function expectFocusedWithAllSelected(name: string, text: string) {
  const field = screen.getByRole<HTMLInputElement>("textbox", { name });
  expect(document.activeElement).toBe(field);
  expect([field.selectionStart, field.selectionEnd]).toEqual([0, text.length]);
}

describe("matching a press to a combination", () => {
  it.each<[string, readonly string[], Combination, boolean]>([
    ["Ctrl+N", ["Ctrl", "N"], CTRL("n"), true],
    ["Ctrl+N with Caps Lock", ["Ctrl", "N"], CTRL("N"), true],
    ["Ctrl+Shift+N is another combination", ["Ctrl", "N"], CTRL("N", { shiftKey: true }), false],
    ["N alone", ["Ctrl", "N"], { key: "n" }, false],
    ["Ctrl+Alt+N is left to the desktop", ["Ctrl", "N"], CTRL("n", { altKey: true }), false],
    ["Ctrl+N on a Cyrillic layout", ["Ctrl", "N"], CTRL("т", { code: "KeyN" }), true],
    ["Ctrl+/ typed with Shift (German layout)", ["Ctrl", "/"], CTRL("/", { shiftKey: true, code: "Digit7" }), true],
    ["Ctrl+Tab", ["Ctrl", "Tab"], CTRL("Tab"), true],
    ["Ctrl+Shift+Tab is not Ctrl+Tab", ["Ctrl", "Tab"], CTRL("Tab", { shiftKey: true }), false],
    ["Ctrl+Shift+Tab", ["Ctrl", "Shift", "Tab"], CTRL("Tab", { shiftKey: true }), true],
    [
      "Ctrl+Shift+Tab as WebKitGTK names it",
      ["Ctrl", "Shift", "Tab"],
      CTRL("Unidentified", { shiftKey: true, code: "Tab" }),
      true,
    ],
    ["an unnamed key elsewhere", ["Ctrl", "Tab"], CTRL("Unidentified", { code: "Backquote" }), false],
  ])("%s", (_, keys, combination, expected) => {
    const event = { code: "", ctrlKey: false, shiftKey: false, altKey: false, metaKey: false, ...combination };
    expect(matchesKeys(keys, event)).toBe(expected);
  });
});

describe("in the shell", () => {
  withShell();

  describe("each shortcut", () => {
    it.each<[string, () => Promise<void> | void, Combination, () => void]>([
      [
        "Ctrl+N on a project tab opens the New Request dialog",
        focusInUrl,
        CTRL("n"),
        () => expect(dialogTitles()).toEqual(["Create New Request"]),
      ],
      [
        "Ctrl+N on Home opens the New project dialog",
        () => {},
        CTRL("n"),
        () => expect(dialogTitles()).toEqual(["Create New Project"]),
      ],
      [
        "Ctrl+K on a project tab moves from the URL to the request filter",
        async () => {
          await focusInUrl();
          fireEvent.change(screen.getByRole("textbox", { name: "Filter requests" }), { target: { value: "use" } });
        },
        CTRL("k"),
        () => expectFocusedWithAllSelected("Filter requests", "use"),
      ],
      [
        "Ctrl+K on Home goes to the project search",
        () => {
          fireEvent.change(screen.getByRole("textbox", { name: "Search project" }), { target: { value: "al" } });
        },
        CTRL("k"),
        () => expectFocusedWithAllSelected("Search project", "al"),
      ],
      [
        "Ctrl+L selects the whole URL of the open request",
        async () => {
          await focusInUrl();
          screen.getByRole("textbox", { name: "Filter requests" }).focus();
        },
        CTRL("l"),
        () => expectFocusedWithAllSelected("Request URL", "https://example.test/users"),
      ],
      [
        "Ctrl+/ opens the shortcuts sheet from a text field",
        focusInUrl,
        CTRL("/"),
        () => expect(dialogTitles()).toEqual(["Keyboard shortcuts"]),
      ],
      [
        "Ctrl+W closes the active project tab; its left neighbour takes over",
        () => openAllAndSelect("Beta"),
        CTRL("w"),
        () => expect([tabTitles(), activeTitle()]).toEqual([["Home", "Alpha", "Gamma"], "Alpha"]),
      ],
      [
        "Ctrl+W on Home closes nothing",
        () => openAllAndSelect("Home"),
        CTRL("w"),
        () => expect([tabTitles(), activeTitle()]).toEqual([["Home", ...PROJECTS], "Home"]),
      ],
      [
        "Ctrl+Tab goes to the next tab",
        () => openAllAndSelect("Alpha"),
        CTRL("Tab"),
        () => expect(activeTitle()).toBe("Beta"),
      ],
      [
        "Ctrl+Tab on the last tab wraps round to Home",
        () => openAllAndSelect("Gamma"),
        CTRL("Tab"),
        () => expect(activeTitle()).toBe("Home"),
      ],
      [
        "Ctrl+Shift+Tab on Home wraps round to the last tab",
        () => openAllAndSelect("Home"),
        CTRL("Tab", { shiftKey: true }),
        () => expect(activeTitle()).toBe("Gamma"),
      ],
      [
        "Ctrl+Shift+Tab goes to the previous tab",
        () => openAllAndSelect("Beta"),
        CTRL("Tab", { shiftKey: true }),
        () => expect(activeTitle()).toBe("Alpha"),
      ],
    ])("%s", async (_, arrange, keys, check) => {
      await arrange();
      expect(press(keys)).toBe(false);
      check();
    });

    it("leaves Ctrl+Tab alone with only the Home tab open, and other combinations to the page", () => {
      expect(press(CTRL("Tab"))).toBe(false);
      expect(activeTitle()).toBe("Home");
      for (const keys of [CTRL("n", { altKey: true }), CTRL("j"), { key: "F2" }]) expect(press(keys)).toBe(true);
      expect(dialogTitles()).toEqual([]);
    });

    it("takes Ctrl+Tab before the JSON editor, which would indent with it", async () => {
      await focusInUrl();
      fireEvent.click(document.querySelector('input[name="bodyType"][value="json"]')!);
      const body = await screen.findByRole("textbox", { name: "JSON body" });
      body.focus();
      const seenByTheField: string[] = [];
      body.addEventListener("keydown", (event) => seenByTheField.push(event.key));
      expect(press(CTRL("Tab"))).toBe(false);
      expect([activeTitle(), seenByTheField]).toEqual(["Home", []]);
    });
  });

  describe("while something holds the keyboard", () => {
    const actions = SHORTCUTS.filter((s) => s.action);
    const combination = (keys: readonly string[]): Combination =>
      CTRL(keys[keys.length - 1] === "Tab" ? "Tab" : keys[keys.length - 1].toLowerCase(), {
        shiftKey: keys.includes("Shift"),
      });

    /** The state every shortcut could change: tabs, the active one, dialogs, the focus. */
    const state = () => [tabTitles(), activeTitle(), dialogTitles(), document.activeElement];

    it.each<[string, () => Promise<void> | void]>([
      [
        "the New Request dialog",
        async () => {
          await focusInUrl();
          fireEvent.click(screen.getByRole("button", { name: "New Request" }));
        },
      ],
      ["the settings dialog", () => fireEvent.click(screen.getByRole("button", { name: "Settings" }))],
      [
        "the method list",
        async () => {
          await focusInUrl();
          fireEvent.click(screen.getByRole("combobox", { name: "Method" }));
          expect(screen.getByRole("listbox")).toBeInTheDocument();
        },
      ],
      [
        "a project card's menu",
        () => {
          openCard("Alpha");
          fireEvent.click(screen.getByRole("tab", { name: /Home/ }));
          fireEvent.click(screen.getAllByRole("button", { name: "Project menu" })[0]);
          expect(screen.getByRole("menu")).toBeInTheDocument();
        },
      ],
    ])("no shortcut runs over %s", async (_, arrange) => {
      await arrange();
      const before = state();
      for (const shortcut of actions) {
        press(combination(shortcut.keys));
        expect(state(), shortcut.keys.join("+")).toEqual(before);
      }
    });
  });

  describe("the shortcuts sheet", () => {
    const sheet = () => screen.getByRole("dialog", { name: "Keyboard shortcuts" });

    it("lists every shortcut of the program under its group, and closes with Escape", () => {
      press(CTRL("/"));
      const groups = within(sheet()).getAllByRole("region");
      const listed = groups.flatMap((group) =>
        [...group.querySelectorAll("dl > div")].map((row) => [
          within(group).getByRole("heading").textContent,
          [...row.querySelectorAll("kbd")].map((k) => k.textContent),
          row.querySelector("dd")?.textContent,
        ]),
      );
      expect(listed).toEqual(SHORTCUTS.map((s) => [s.group, [...s.keys], s.what]));
      for (const keys of [["Ctrl", "S"], ["Ctrl", "Enter"], ["F2"], ["Delete"], ["Escape"]]) {
        expect(listed.map((row) => row[1])).toContainEqual(keys);
      }

      press({ key: "Escape" });
      expect(dialogTitles()).toEqual([]);
    });

    it("opens from the settings over them; Escape then closes the sheet alone, and the focus goes back", async () => {
      fireEvent.click(screen.getByRole("button", { name: "Settings" }));
      const button = screen.getByRole("button", { name: "Keyboard shortcuts" });
      button.focus();
      fireEvent.click(button);
      expect(dialogTitles()).toEqual(["Settings", "Keyboard shortcuts"]);
      expect(sheet()).toContainElement(document.activeElement as HTMLElement);

      press({ key: "Escape" });
      expect(dialogTitles()).toEqual(["Settings"]);
      await waitFor(() => expect(document.activeElement).toBe(button));
      press({ key: "Escape" });
      expect(dialogTitles()).toEqual([]);
    });
  });
});
