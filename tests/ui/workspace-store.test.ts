// @vitest-environment node
// WorkspaceStore on its own: the project list operations, the tab rules, and snapshots that are
// replaced (never mutated) with one notification per operation.

import { describe, expect, it } from "vitest";
import { HOME_TAB, WorkspaceStore, type Project } from "../../ui/core";

const project = (uid: string, name = uid.toUpperCase()): Project => ({
  uid,
  name,
  description: "",
  iconColor: "",
  lastOpenAt: "2026-01-05T09:30:00.000Z",
});

function storeWithTabs(uids: string[], active: string): WorkspaceStore {
  const store = new WorkspaceStore();
  for (const uid of uids) store.openProjectTab(project(uid));
  store.setActiveTab(active);
  return store;
}

const ids = (store: WorkspaceStore) => store.getSnapshot().tabs.map((t) => t.id);

describe("initial state", () => {
  it("shows the Home tab alone, active, and no projects", () => {
    const state = new WorkspaceStore().getSnapshot();
    expect(state).toEqual({
      projects: [],
      tabs: [{ id: "home", type: "home", title: "Home", closable: false }],
      activeTabId: "home",
    });
    expect(state.tabs[0]).toEqual(HOME_TAB);
  });
});

describe("project list", () => {
  it("sets, adds first and removes every project with the uid", () => {
    const store = new WorkspaceStore();
    store.setProjects([project("a"), project("b"), project("a")]);
    store.addProject(project("c"));
    expect(store.getSnapshot().projects.map((p) => p.uid)).toEqual(["c", "a", "b", "a"]);
    store.removeProject("a");
    expect(store.getSnapshot().projects.map((p) => p.uid)).toEqual(["c", "b"]);
  });
});

describe("opening project tabs", () => {
  it("appends tabs in order and activates the last opened", () => {
    const store = new WorkspaceStore();
    store.openProjectTab(project("a"));
    store.openProjectTab(project("b"));
    expect(store.getSnapshot().tabs).toEqual([
      HOME_TAB,
      { id: "project-a", type: "project", projectId: "a", title: "A", closable: true },
      { id: "project-b", type: "project", projectId: "b", title: "B", closable: true },
    ]);
    expect(store.getSnapshot().activeTabId).toBe("project-b");
  });

  it("focuses an already open tab without adding one or refreshing its title", () => {
    const store = storeWithTabs(["a", "b"], "project-b");
    const tabsBefore = store.getSnapshot().tabs;
    store.openProjectTab(project("a", "Renamed"));
    expect(store.getSnapshot().tabs).toBe(tabsBefore);
    expect(store.getSnapshot().tabs[1].title).toBe("A");
    expect(store.getSnapshot().activeTabId).toBe("project-a");
  });
});

describe("closing tabs", () => {
  it.each([
    ["the active last tab", ["a", "b"], "project-b", "project-b", ["home", "project-a"], "project-a"],
    ["the active middle tab", ["a", "b"], "project-a", "project-a", ["home", "project-b"], "home"],
    ["an inactive tab", ["a", "b"], "project-b", "project-a", ["home", "project-b"], "project-b"],
    ["an unknown id", ["a"], "project-a", "project-zz", ["home", "project-a"], "project-a"],
    ["the first tab while active", ["a"], "home", "home", ["project-a"], "project-a"],
  ])("closing %s", (_case, open, active, close, tabsAfter, activeAfter) => {
    const store = storeWithTabs(open, active);
    store.closeTab(close);
    expect(ids(store)).toEqual(tabsAfter);
    expect(store.getSnapshot().activeTabId).toBe(activeAfter);
  });

  it("does nothing at all for an unknown id", () => {
    const store = storeWithTabs(["a"], "project-a");
    const before = store.getSnapshot();
    let notified = 0;
    store.subscribe(() => (notified += 1));
    store.closeTab("project-zz");
    expect(store.getSnapshot()).toBe(before);
    expect(notified).toBe(0);
  });

  it("setActiveTab takes any id without checking it", () => {
    const store = new WorkspaceStore();
    store.setActiveTab("nowhere");
    expect(store.getSnapshot().activeTabId).toBe("nowhere");
  });
});

describe("snapshots", () => {
  it("replace the changed part, keep the others, and notify once per operation", () => {
    const store = new WorkspaceStore();
    let notified = 0;
    const unsubscribe = store.subscribe(() => (notified += 1));

    const s0 = store.getSnapshot();
    store.setProjects([project("a")]);
    const s1 = store.getSnapshot();
    expect(s1).not.toBe(s0);
    expect(s1.tabs).toBe(s0.tabs);
    expect(s0.projects).toEqual([]);

    store.openProjectTab(project("a"));
    const s2 = store.getSnapshot();
    expect(s2.projects).toBe(s1.projects);
    expect(s2.tabs).not.toBe(s1.tabs);
    expect(s1.tabs).toHaveLength(1);
    expect(notified).toBe(2);

    expect(Object.isFrozen(s2)).toBe(true);
    expect(Object.isFrozen(s2.tabs)).toBe(true);
    expect(store.getSnapshot()).toBe(s2);

    unsubscribe();
    store.setActiveTab("home");
    expect(notified).toBe(2);
  });
});
