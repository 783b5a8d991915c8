// The settings dialog against the real host: it reloads on opening, each control toasts at once
// and writes through the controller, a failed write keeps the old value, and the footer links
// leave the interface without opener or referrer.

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

  it("writes and toasts once per slider step, and the number follows", async () => {
    const slider = screen.getByRole("slider", { name: "Editor Font Size" });
    expect(slider).toHaveAttribute("min", "10");
    expect(slider).toHaveAttribute("max", "24");
    for (const size of [15, 16, 17, 18]) {
      fireEvent.change(slider, { target: { value: String(size) } });
      await until(() => ui.core.settingsStore.getSnapshot().settings.editor_font_size === size, `size ${size}`);
    }
    expect(writes("editor_font_size")).toHaveLength(4);
    expect(ui.toasts).toEqual(Array(4).fill({ kind: "info", text: "Font size not implemented yet" }));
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
