// Every keyboard shortcut of the program, in the groups the shortcuts sheet shows. An entry with
// an action is run by the keyboard layer (useShortcuts); the others are handled where they act
// (Ctrl+S by the editor, F2 by the request list, Escape by each dialog) and are listed here so
// the sheet names them all.
import { HOME_TAB, projectController, workspaceStore, type WorkspaceTab } from "../../../core";
import type { KeyNames } from "./keyCombination";
import { runShortcutCommand } from "./shortcutCommands";
import { shortcutSheetStore } from "./shortcutSheetStore";

export type ShortcutGroup = "General" | "Tabs" | "Request" | "Request list";

export interface Shortcut {
  keys: KeyNames;
  what: string;
  group: ShortcutGroup;
  action?: () => void;
}

export const SHORTCUT_GROUPS: readonly ShortcutGroup[] = ["General", "Tabs", "Request", "Request list"];

const onHome = () => workspaceStore.getSnapshot().activeTabId === HOME_TAB.id;

/** The tab `step` places after the active one, going round from the last to the first. */
export function tabAfter(tabs: readonly WorkspaceTab[], activeTabId: string, step: 1 | -1): WorkspaceTab | undefined {
  const position = tabs.findIndex((tab) => tab.id === activeTabId);
  if (position < 0 || tabs.length < 2) return undefined;
  return tabs[(position + step + tabs.length) % tabs.length];
}

function selectNeighbour(step: 1 | -1) {
  const { tabs, activeTabId } = workspaceStore.getSnapshot();
  const next = tabAfter(tabs, activeTabId, step);
  if (next) projectController.selectTab(next.id);
}

function closeActiveTab() {
  const { tabs, activeTabId } = workspaceStore.getSnapshot();
  if (tabs.find((tab) => tab.id === activeTabId)?.closable) projectController.closeTab(activeTabId);
}

export const SHORTCUTS: readonly Shortcut[] = [
  {
    keys: ["Ctrl", "N"],
    what: "New request (on Home: new project)",
    group: "General",
    action: () => runShortcutCommand(onHome() ? "newProject" : "newRequest"),
  },
  {
    keys: ["Ctrl", "K"],
    what: "Filter the requests (on Home: search the projects)",
    group: "General",
    action: () => runShortcutCommand(onHome() ? "focusProjectSearch" : "focusRequestFilter"),
  },
  {
    keys: ["Ctrl", "/"],
    what: "Show the keyboard shortcuts",
    group: "General",
    action: () => shortcutSheetStore.open(),
  },
  { keys: ["Escape"], what: "Close the dialog or menu", group: "General" },
  { keys: ["Ctrl", "Tab"], what: "Next tab", group: "Tabs", action: () => selectNeighbour(1) },
  { keys: ["Ctrl", "Shift", "Tab"], what: "Previous tab", group: "Tabs", action: () => selectNeighbour(-1) },
  { keys: ["Ctrl", "W"], what: "Close the tab (Home stays)", group: "Tabs", action: closeActiveTab },
  { keys: ["Delete"], what: "Close the focused tab", group: "Tabs" },
  {
    keys: ["Ctrl", "L"],
    what: "Go to the URL",
    group: "Request",
    action: () => runShortcutCommand("focusUrl"),
  },
  { keys: ["Ctrl", "Enter"], what: "Send the request", group: "Request" },
  { keys: ["Ctrl", "S"], what: "Save the request", group: "Request" },
  { keys: ["Ctrl", "F"], what: "Search the response (outside text fields)", group: "Request" },
  { keys: ["F2"], what: "Rename the selected request", group: "Request list" },
  { keys: ["Delete"], what: "Delete the selected request (asks first)", group: "Request list" },
];
