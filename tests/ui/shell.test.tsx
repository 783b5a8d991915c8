// The app shell against the real host: the tab bar's selection and closing rules, the home layer
// kept (hidden) behind a project tab, and a fresh workspace per activation.

import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startHost, type HostProcess } from "./support/hostProcess";
import { flush, loadScreens, until, type Screens } from "./support/screens";
import { sqlExecute } from "./support/sql";

let host: HostProcess;
let ui: Screens;

beforeEach(async () => {
  host = startHost();
  for (const [i, name] of ["Alpha", "Beta", "Gamma"].entries()) {
    await sqlExecute(
      host,
      "INSERT INTO projects (uid, name, description, iconColor, lastOpenAt, created_at) VALUES ($1, $2, '', '', NULL, $3)",
      [`p${i}`, name, `2026-01-0${i + 1} 00:00:00`],
    );
  }
  ui = await loadScreens(host);
  render(<ui.shell.AppShell />);
  await until(() => ui.core.workspaceStore.getSnapshot().projects.length === 3, "the projects");
  await act(flush);
});
afterEach(async () => {
  cleanup();
  await host.stop();
});

const tabs = () => screen.getAllByRole("tab");
const tabTitles = () => tabs().map((tab) => tab.textContent);
const activeTitle = () => tabs().find((tab) => tab.getAttribute("aria-selected") === "true")?.textContent;
const openCard = (name: string) => fireEvent.click(screen.getByRole("button", { name: `Open project ${name}` }));
const homeLayer = () => document.querySelector('[data-layer="home"]')!;

describe("tab bar", () => {
  it("starts with Home alone, without a close button", () => {
    expect(tabTitles()).toEqual(["Home"]);
    expect(screen.queryByLabelText(/^Close/)).toBeNull();
  });

  it("opens one tab per project, activating an open tab instead of adding another", () => {
    openCard("Alpha");
    fireEvent.click(tabs()[0]);
    openCard("Beta");
    fireEvent.click(tabs()[0]);
    openCard("Alpha");
    expect(tabTitles()).toEqual(["Home", "Alpha", "Beta"]);
    expect(activeTitle()).toBe("Alpha");
  });

  it("closes without selecting; closing the active tab activates its left neighbour", () => {
    for (const name of ["Alpha", "Beta", "Gamma"]) {
      openCard(name);
      fireEvent.click(tabs()[0]);
    }
    fireEvent.click(screen.getByRole("tab", { name: /Beta/ }));
    fireEvent.click(screen.getByLabelText("Close Gamma"));
    expect(tabTitles()).toEqual(["Home", "Alpha", "Beta"]);
    expect(activeTitle()).toBe("Beta");

    fireEvent.click(screen.getByLabelText("Close Beta"));
    expect(activeTitle()).toBe("Alpha");
    fireEvent.click(screen.getByLabelText("Close Alpha"));
    expect(tabTitles()).toEqual(["Home"]);
    expect(activeTitle()).toBe("Home");
  });

  it("closes the focused tab with Delete, and never the Home tab", () => {
    for (const name of ["Alpha", "Beta"]) {
      openCard(name);
      fireEvent.click(tabs()[0]);
    }
    fireEvent.click(screen.getByRole("tab", { name: /Beta/ }));
    fireEvent.keyDown(screen.getByRole("tab", { name: /Alpha/ }), { key: "Delete" });
    expect(tabTitles()).toEqual(["Home", "Beta"]);
    expect(activeTitle()).toBe("Beta");
    fireEvent.keyDown(screen.getByRole("tab", { name: /Home/ }), { key: "Delete" });
    expect(tabTitles()).toEqual(["Home", "Beta"]);
  });
});

describe("content layers", () => {
  it("hides the home layer (no pointer, no focus) behind a project and brings it back as it was", () => {
    fireEvent.change(screen.getByRole("textbox", { name: "Search project" }), { target: { value: "a" } });
    openCard("Gamma");
    expect(homeLayer()).toHaveClass("invisible", "pointer-events-none");
    expect(homeLayer()).toHaveAttribute("inert");
    expect(document.querySelector('[data-layer="project"]')).not.toBeNull();

    fireEvent.click(tabs()[0]);
    expect(homeLayer()).not.toHaveClass("invisible");
    expect(homeLayer()).not.toHaveAttribute("inert");
    expect(document.querySelector('[data-layer="project"]')).toBeNull();
    expect(screen.getByRole("textbox", { name: "Search project" })).toHaveValue("a");
  });

  it("makes a fresh workspace each time a project tab becomes active", () => {
    openCard("Alpha");
    const first = document.querySelector('[data-layer="project"]')!.firstElementChild;
    fireEvent.click(screen.getByRole("tab", { name: /Alpha/ }));
    expect(document.querySelector('[data-layer="project"]')!.firstElementChild).toBe(first);

    fireEvent.click(tabs()[0]);
    fireEvent.click(screen.getByRole("tab", { name: /Alpha/ }));
    expect(document.querySelector('[data-layer="project"]')!.firstElementChild).not.toBe(first);
  });
});
