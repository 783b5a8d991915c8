// The environment picker at the top of the request sidebar, against the real host: what it lists
// (an unreadable environment marked), a choice written at once and read back by a new load, "No
// environment" written as NULL, an unreadable choice that resolves nothing, and the way into the
// dialog, which changes no choice.

import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { activeScopes, effectiveVariables, environmentController, environmentStore, type Project } from "../../ui/core";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import {
  chooseEnvironment,
  insertEnvironment,
  newProject,
  openWorkspace,
  rowsText,
  storedBase,
} from "./support/environments";

let host: HostProcess;
let project: Project;
const ids: Record<string, string> = {};

withScreenHost((started) => ({ host } = started));
beforeEach(async () => {
  project = await newProject("Picker");
  ids.Local = await insertEnvironment(host, project, "Local", rowsText([{ key: "host", value: "localhost" }]));
  ids.Staging = await insertEnvironment(host, project, "Staging", rowsText([{ key: "host", value: "staging.test" }]));
  ids.Broken = await insertEnvironment(host, project, "Broken", "{not json");
});
afterEach(cleanup);

const picker = () => screen.getByRole("combobox", { name: "Environment" });

const choose = chooseEnvironment;

/** What a new start would show: the store forgotten, the workspace rendered and loaded again. */
async function reload() {
  cleanup();
  environmentStore.forgetProject(project.uid);
  await openWorkspace(project);
}

const resolvedHost = () =>
  effectiveVariables(activeScopes(environmentStore.getSnapshot().variablesByProject[project.uid])).get("host")?.value;

describe("the picker", () => {
  it("lists No environment, the environments in the order made (unreadable marked) and the dialog", async () => {
    await openWorkspace(project);
    expect(picker()).toHaveTextContent("No environment");
    fireEvent.click(picker());
    const options = within(screen.getByRole("listbox", { name: "Environment" })).getAllByRole("option");
    expect(options.map((o) => o.textContent)).toEqual([
      "No environment",
      "Local",
      "Staging",
      "Broken (unreadable)",
      "Manage environments…",
    ]);
    expect(options[3]).toHaveClass("text-amber-800");
  });

  it.each([
    ["Staging", "staging.test"],
    ["Local", "localhost"],
  ])("writes %s as the active environment at once, and a new load reads it back", async (name, value) => {
    await openWorkspace(project);
    choose(name);
    await waitFor(() => expect(resolvedHost()).toBe(value));
    expect((await storedBase(host, project))?.active_environment_id).toBe(ids[name]);

    await reload();
    expect(picker()).toHaveTextContent(name);
    expect(resolvedHost()).toBe(value);
  });

  it("writes No environment as NULL, kept over a new load", async () => {
    await environmentController.loadProject(project.uid);
    await environmentController.setActiveEnvironment(project.uid, ids.Staging);
    await openWorkspace(project);
    expect(picker()).toHaveTextContent("Staging");

    choose("No environment");
    await waitFor(() => expect(resolvedHost()).toBeUndefined());
    expect(await storedBase(host, project)).toMatchObject({ active_environment_id: null });
    await reload();
    expect(picker()).toHaveTextContent("No environment");
  });

  it("lets an unreadable environment be chosen, resolving nothing from it", async () => {
    await openWorkspace(project);
    choose("Broken (unreadable)");
    await waitFor(() => expect(picker()).toHaveTextContent("Broken (unreadable)"));
    expect((await storedBase(host, project))?.active_environment_id).toBe(ids.Broken);
    expect(resolvedHost()).toBeUndefined();
  });

  it("opens the dialog from its last entry, on the chosen environment, without changing the choice", async () => {
    await environmentController.loadProject(project.uid);
    await environmentController.setActiveEnvironment(project.uid, ids.Local);
    await openWorkspace(project);
    host.clearEvents();
    choose("Manage environments…");
    const dialog = screen.getByRole("dialog", { name: "Environments" });
    expect(within(dialog).getByRole("heading", { name: "Local" })).toBeInTheDocument();
    expect(picker()).toHaveTextContent("Local");
    expect(host.sent().filter((c) => c.cmd === "plugin:sql|execute")).toEqual([]);
  });
});
