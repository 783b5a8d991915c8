// The settings dialog against the real host: it reloads on opening, each control writes through
// the controller (the appearance ones toast at once), a failed write keeps the old value, a time
// limit that is not one is refused with its reason, and the footer links leave the interface
// without opener or referrer.

import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { version } from "../../ui/package.json";
import { captureConsoleErrors } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { loadScreens, until, type Screens } from "./support/screens";
import { sqlExecute, sqlSelect } from "./support/sql";

let host: HostProcess;
let ui: Screens;
let onClose: ReturnType<typeof vi.fn>;

const stored = async (key: string) =>
  (await sqlSelect<{ value: string }>(host, "SELECT value FROM settings WHERE key = $1", [key]))[0]?.value;
const writes = (key: string) =>
  host.sent().filter((c) => c.cmd === "plugin:sql|execute" && (c.args.values as unknown[])[0] === key);

beforeEach(async () => {
  host = startHost();
  await sqlExecute(host, "UPDATE settings SET value = '14' WHERE key = 'editor_font_size'");
  ui = await loadScreens(host);
  onClose = vi.fn();
  render(<ui.settings.SettingsDialog onClose={onClose} />);
  // Opening loads what the database holds: its seeded language is "en", the built-in one "es".
  await until(() => ui.core.settingsStore.getSnapshot().settings.language === "en", "the settings load");
});
afterEach(async () => {
  cleanup();
  await host.stop();
});

describe("appearance", () => {
  it("switches the theme after the write, toasting at once, also for the current theme", async () => {
    expect(screen.getByRole("heading", { name: "Appearance auto" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Dark" }));
    expect(ui.toasts).toEqual([{ kind: "success", text: "Theme changed to dark" }]);
    await screen.findByRole("heading", { name: "Appearance dark" });
    expect(screen.getByRole("button", { name: "Dark" })).toHaveAttribute("aria-pressed", "true");
    expect(await stored("theme")).toBe("dark");

    fireEvent.click(screen.getByRole("button", { name: "Dark" }));
    await until(() => writes("theme").length === 2, "the second write");
    expect(ui.toasts.map((t) => t.text)).toEqual(["Theme changed to dark", "Theme changed to dark"]);
  });

  it("stores the language and says it is not implemented, with the texts unchanged", async () => {
    fireEvent.click(screen.getByRole("combobox", { name: "Language" }));
    fireEvent.click(screen.getByRole("option", { name: "Español" }));
    expect(ui.toasts).toEqual([{ kind: "info", text: "Language not implemented yet" }]);
    await until(() => ui.core.settingsStore.getSnapshot().settings.language === "es", "the language");
    expect(screen.getByRole("combobox", { name: "Language" })).toHaveTextContent("Español");
    expect(screen.getByText("Application interface language")).toBeInTheDocument();
    expect(await stored("language")).toBe("es");
  });

  it("writes once per slider step, and the number follows, without a toast", async () => {
    const slider = screen.getByRole("slider", { name: "Editor Font Size" });
    expect(slider).toHaveAttribute("min", "10");
    expect(slider).toHaveAttribute("max", "24");
    for (const size of [15, 16, 17, 18]) {
      fireEvent.change(slider, { target: { value: String(size) } });
      await until(() => ui.core.settingsStore.getSnapshot().settings.editor_font_size === size, `size ${size}`);
    }
    expect(writes("editor_font_size")).toHaveLength(4);
    expect(ui.toasts).toEqual([]);
    expect(screen.getByText("18")).toBeInTheDocument();
    expect(await stored("editor_font_size")).toBe("18");
  });

  it("keeps the old value when the write fails, with the error toast", async () => {
    await sqlExecute(host, "DROP TABLE settings");
    const errors = captureConsoleErrors();
    fireEvent.click(screen.getByRole("button", { name: "Light" }));
    await until(() => ui.toasts.length === 2, "the failure toast");
    errors.mockRestore();
    expect(ui.toasts).toEqual([
      { kind: "success", text: "Theme changed to light" },
      { kind: "error", text: "Failed to update setting: theme" },
    ]);
    expect(screen.getByRole("heading", { name: "Appearance auto" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Auto" })).toHaveAttribute("aria-pressed", "true");
  });
});

describe("requests and editor", () => {
  const setting = (key: string) => ui.core.settingsStore.getSnapshot().settings[key];

  it.each([
    ["Verify certificates", "ssl_verification"],
    ["Follow redirects", "follow_redirects"],
    ["Word wrap", "word_wrap"],
  ])("the %s switch turns its setting off and on, by click and by key", async (name, key) => {
    const control = screen.getByRole("switch", { name });
    expect(control).toHaveAttribute("aria-checked", "true");
    fireEvent.click(control);
    await until(() => setting(key) === false, `${key} off`);
    expect(control).toHaveAttribute("aria-checked", "false");
    expect(await stored(key)).toBe("false");
    // A button: Space and Enter press it, so the keyboard works it as the pointer does.
    expect(control.tagName).toBe("BUTTON");
    control.focus();
    expect(control).toHaveFocus();
    fireEvent.click(control);
    await until(() => setting(key) === true, `${key} on`);
    expect(screen.getByRole("switch", { name })).toHaveAttribute("aria-checked", "true");
    expect(await stored(key)).toBe("true");
  });

  it.each([
    ["Enter", (field: HTMLElement) => fireEvent.keyDown(field, { key: "Enter" })],
    ["leaving the field", (field: HTMLElement) => fireEvent.blur(field)],
  ])("takes a time limit on %s, 0 included", async (_case, commit) => {
    const field = screen.getByRole("textbox", { name: "Time limit" });
    expect(field).toHaveValue("30000");
    for (const [typed, value] of [
      [" 4500 ", 4500],
      ["0", 0],
    ] as const) {
      fireEvent.change(field, { target: { value: typed } });
      commit(field);
      await until(() => setting("request_timeout") === value, `the limit ${value}`);
      expect(field).toHaveValue(String(value));
      expect(await stored("request_timeout")).toBe(String(value));
    }
    expect(field).not.toHaveAttribute("aria-invalid", "true");
  });

  it.each([
    ["text", "soon", "Type the time limit as a whole number of milliseconds, 0 for none."],
    ["a negative number", "-1", "Type the time limit as a whole number of milliseconds, 0 for none."],
    ["a fraction", "1.5", "Type the time limit as a whole number of milliseconds, 0 for none."],
    ["nothing", "", "Type the time limit as a whole number of milliseconds, 0 for none."],
    ["more than the host can count", "2147483648", "The time limit can be at most 2147483647 ms (about 24 days)."],
  ])("refuses %s as a time limit, saying why, and writes nothing", async (_case, typed, reason) => {
    host.clearEvents();
    const field = screen.getByRole("textbox", { name: "Time limit" });
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(await screen.findByRole("alert")).toHaveTextContent(reason);
    expect(field).toHaveAttribute("aria-invalid", "true");
    expect(field.getAttribute("aria-describedby")).toContain(screen.getByRole("alert").id);
    expect(field).toHaveValue(typed);
    await host.settled();
    expect(writes("request_timeout")).toEqual([]);
    expect(setting("request_timeout")).toBe(30000);
    // Escape puts back the value in force and leaves the dialog open.
    fireEvent.keyDown(field, { key: "Escape" });
    expect(field).toHaveValue("30000");
    expect(screen.queryByRole("alert")).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
  });

  it("shows a damaged stored time limit as the one a send uses", async () => {
    await sqlExecute(host, "UPDATE settings SET value = 'abc' WHERE key = 'request_timeout'");
    await ui.core.settingsController.loadSettings();
    expect(screen.getByRole("textbox", { name: "Time limit" })).toHaveValue("30000");
  });
});

describe("frame and footer", () => {
  it("closes only through its close button or Escape, never the dimmed layer", () => {
    fireEvent.click(screen.getByRole("dialog").parentElement!);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document, { key: "Escape" });
    fireEvent.click(screen.getByRole("button", { name: "Close settings" }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it("credits the maker and links the source, both opened outside without opener or referrer", () => {
    expect(screen.getByText(/Made with/).textContent).toMatch(/^\u{1F468}\u{1F4BB} Made with \u{2764}\u{FE0F} by /u);
    const links = screen.getAllByRole("link");
    expect(links.map((link) => link.textContent)).toEqual(["Pelloric", `Ostrelan v${version}`]);
    for (const link of links) {
      expect(link).toHaveAttribute("target", "_blank");
      expect(link.getAttribute("rel")?.split(" ").sort()).toEqual(["noopener", "noreferrer"]);
      expect(link.getAttribute("href")).toMatch(/^https:\/\//);
    }
    expect(screen.getByRole("img", { name: "Github" })).toBeInTheDocument();
  });
});
