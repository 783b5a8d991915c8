// @vitest-environment node
// SettingsStore and the text/value conversions on their own.

import { describe, expect, it } from "vitest";
import { defaultSettings, formatSettingValue, parseSettingValue, SettingsStore } from "../../ui/core";

describe("SettingsStore", () => {
  it("starts as a copy of the built-in settings", () => {
    const store = new SettingsStore();
    expect(store.getSnapshot().settings).toEqual(defaultSettings);
    expect(store.getSnapshot().settings).not.toBe(defaultSettings);
  });

  it("merges loaded keys over the current ones, adding unknown keys", () => {
    const store = new SettingsStore();
    store.setSettings({ theme: "dark", extra: "x" });
    expect(store.getSnapshot().settings).toEqual({ ...defaultSettings, theme: "dark", extra: "x" });
  });

  it("replaces the settings record and notifies once per operation", () => {
    const store = new SettingsStore();
    const seen: unknown[] = [];
    store.subscribe(() => seen.push(store.getSnapshot().settings));
    const first = store.getSnapshot().settings;
    store.updateSetting("word_wrap", false);
    store.setSettings({});
    expect(seen).toHaveLength(2);
    expect(seen[0]).not.toBe(first);
    expect(first.word_wrap).toBe(true);
    expect(Object.isFrozen(seen[0])).toBe(true);
  });
});

describe("setting values", () => {
  it.each([
    ["editor_font_size", "\t 16", 16],
    ["request_timeout", "-0", -0],
    ["request_timeout", "", Number.NaN],
    ["word_wrap", "true", true],
    ["word_wrap", "False", "False"],
    ["theme", "auto", "auto"],
  ])("parse(%s, %j) is %j", (key, text, value) => {
    expect(parseSettingValue(key, text)).toEqual(value);
  });

  it.each([
    [false, "false"],
    [true, "true"],
    [18, "18"],
    [30000, "30000"],
    ["dark", "dark"],
  ])("format(%j) is %j", (value, text) => {
    expect(formatSettingValue(value)).toBe(text);
  });
});
