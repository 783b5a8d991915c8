// @vitest-environment jsdom
// Theme application on the root element and the toast theme, driven by the settings store and
// the system colour-scheme query.

import { describe, expect, it } from "vitest";
import { createToastThemeSource, DARK_QUERY, SettingsStore, startThemeApplier } from "../../ui/core";
import { SystemScheme } from "./support/systemScheme";

function setup(systemDark: boolean, initialClass = "") {
  const root = document.createElement("html");
  if (initialClass) root.className = initialClass;
  const system = new SystemScheme(systemDark);
  const store = new SettingsStore();
  return { root, system, store };
}

const classes = (root: Element) => [...root.classList].sort();

describe("theme application", () => {
  it.each([
    ["auto", false, ["light"]],
    ["auto", true, ["dark"]],
    ["dark", false, ["dark"]],
    ["light", true, ["light"]],
    ["sepia", false, ["sepia"]],
    ["two words", false, []],
  ])("theme %j with a dark system %j gives %j", (theme, dark, expected) => {
    const { root, system, store } = setup(dark, "light dark keep");
    store.updateSetting("theme", theme);
    startThemeApplier({ root, matchMedia: system.matchMedia, store });
    expect(classes(root)).toEqual([...expected, "keep"].sort());
    expect(system.queries).toEqual([DARK_QUERY]);
  });

  it("applies at once from the built-in settings and follows the system while auto", () => {
    const { root, system, store } = setup(false);
    startThemeApplier({ root, matchMedia: system.matchMedia, store });
    expect(classes(root)).toEqual(["light"]);
    system.set(true);
    expect(classes(root)).toEqual(["dark"]);
    system.set(false);
    expect(classes(root)).toEqual(["light"]);
    expect(system.listeners.size).toBe(1);
  });

  it("choosing dark on a light system switches and stops following the system", () => {
    const { root, system, store } = setup(false);
    startThemeApplier({ root, matchMedia: system.matchMedia, store });
    store.updateSetting("theme", "dark");
    expect(classes(root)).toEqual(["dark"]);
    expect(system.listeners.size).toBe(0);
    system.set(false);
    expect(classes(root)).toEqual(["dark"]);
  });

  it("returning to auto listens again, once, and a stopped applier changes nothing more", () => {
    const { root, system, store } = setup(true);
    const stop = startThemeApplier({ root, matchMedia: system.matchMedia, store });
    store.updateSetting("theme", "light");
    store.updateSetting("theme", "auto");
    store.updateSetting("language", "en");
    expect(classes(root)).toEqual(["dark"]);
    expect(system.listeners.size).toBe(1);
    stop();
    expect(system.listeners.size).toBe(0);
    store.updateSetting("theme", "light");
    expect(classes(root)).toEqual(["dark"]);
  });
});

describe("toast theme", () => {
  it("follows the system while auto and the setting otherwise", () => {
    const { system, store } = setup(false);
    const source = createToastThemeSource({ matchMedia: system.matchMedia, store });
    const seen: string[] = [];
    const unsubscribe = source.subscribe(() => seen.push(source.getSnapshot()));
    expect(source.getSnapshot()).toBe("light");
    system.set(true);
    expect(source.getSnapshot()).toBe("dark");
    store.updateSetting("theme", "light");
    expect(source.getSnapshot()).toBe("light");
    system.set(false);
    system.set(true);
    expect(source.getSnapshot()).toBe("light");
    expect(seen.at(-1)).toBe("light");
    expect(seen.slice(0, 2)).toEqual(["dark", "light"]);
    unsubscribe();
    expect(system.listeners.size).toBe(0);
  });
});
