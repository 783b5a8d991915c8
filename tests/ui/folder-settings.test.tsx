// Folder settings in the real workspace against the real host and a loopback server: a folder
// opened from the sidebar shows its headers, auth and variables and saves them; a request inside
// lists the inherited headers greyed with the folder's name, switches one off and saves that, and
// its send carries the folder's bearer token and headers with the folder's variables resolved.

import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { newId, projectController, type Project } from "../../ui/core";
import { ProjectWorkspace } from "../../ui/screens/workspace/ProjectWorkspace";
import { withEchoServer, type EchoServer } from "./support/echoServer";
import { addRow, chooseIn, openSection, rowsOf, typeInField } from "./support/editorSections";
import type { HostProcess } from "./support/hostProcess";
import type { Toast } from "./support/core";
import { withScreenHost } from "./support/screenHost";
import { sqlExecute, sqlSelect } from "./support/sql";
import { sendButton } from "./support/workspaceScreen";

let host: HostProcess;
let toasts: Toast[];
let echo: EchoServer;

withScreenHost((started) => ({ host, toasts } = started));
withEchoServer((server) => (echo = server));

interface Tree {
  project: Project;
  outer: string;
  inner: string;
  request: string;
}

/** "Outer" holds "Inner", which holds the request "Login" (auth Inherit), all written straight to the file. */
async function tree(): Promise<Tree> {
  const project = await projectController.createNewProject("Inheriting", "", "");
  const [outer, inner, request] = [newId(), newId(), newId()];
  const folder =
    "INSERT INTO collections (id, project_id, parent_id, name, sort_key, headers, variables, auth_type, auth_data) VALUES ($1, $2, $3, $4, 'a0', $5, $6, $7, $8)";
  await sqlExecute(host, folder, [
    outer,
    project.uid,
    null,
    "Outer",
    JSON.stringify([{ key: "X-Team", value: "outer", active: true }]),
    JSON.stringify([{ key: "token", value: "outer-token", enabled: true }]),
    "bearer",
    JSON.stringify({ token: "{{token}}" }),
  ]);
  await sqlExecute(host, folder, [
    inner,
    project.uid,
    outer,
    "Inner",
    JSON.stringify([
      { key: "x-team", value: "inner", active: true },
      { key: "X-Trace", value: "{{token}}", active: true },
    ]),
    JSON.stringify([{ key: "token", value: "inner-token", enabled: true }]),
    "inherit",
    "{}",
  ]);
  await sqlExecute(
    host,
    "INSERT INTO requests (id, collection_id, project_id, name, method, url, sort_key) VALUES ($1, $2, $3, 'Login', 'GET', $4, 'a0')",
    [request, inner, project.uid, `${echo.url}/login`],
  );
  await sqlExecute(
    host,
    "INSERT INTO request_auth (id, request_id, auth_type, auth_data) VALUES ($1, $2, 'inherit', '{}')",
    [newId(), request],
  );
  return { project, outer, inner, request };
}

async function openItem(project: Project, name: string) {
  render(<ProjectWorkspace project={project} />);
  fireEvent.click(await screen.findByText(name));
}

const inheritedRows = () =>
  within(screen.getByRole("table", { name: "Inherited headers" }))
    .getAllByRole("row")
    .slice(1)
    .map((row) =>
      [...row.querySelectorAll("td")].map((cell, i) =>
        i === 0 ? cell.querySelector("input")!.checked : cell.textContent,
      ),
    );

describe("a folder's own view", () => {
  it("opens from the sidebar, edits headers, auth and variables, and saves them to the file", async () => {
    const { project, inner } = await tree();
    await openItem(project, "Inner");
    const view = await screen.findByTestId("folder-settings");
    expect(within(view).getByRole("heading", { name: "Inner" })).toBeInTheDocument();

    // Its own headers, and under them what it takes from "Outer" (overridden by its x-team).
    expect(rowsOf("Folder headers")).toEqual([
      [true, "x-team", "inner"],
      [true, "X-Trace", "{{token}}"],
    ]);
    expect(inheritedRows()).toEqual([[false, "X-Team", "outer", "overridden by this request"]]);
    addRow("Folder headers", "X-Added", "1");

    openSection("Authorization");
    expect(screen.getByText('Uses Bearer Token from the folder "Outer".')).toBeInTheDocument();
    chooseIn("Auth type", "API Key");
    typeInField("Key", "X-Key");

    openSection(/^Variables/);
    addRow("Folder variables", "region", "eu");

    fireEvent.click(within(view).getByRole("button", { name: "Save" }));
    await waitFor(() => expect(toasts).toContainEqual({ kind: "success", text: "Folder settings saved" }));
    const [stored] = await sqlSelect<Record<string, string>>(
      host,
      "SELECT headers, variables, auth_type, auth_data FROM collections WHERE id = $1",
      [inner],
    );
    expect(JSON.parse(stored.headers)).toEqual([
      { key: "x-team", value: "inner", active: true },
      { key: "X-Trace", value: "{{token}}", active: true },
      { key: "X-Added", value: "1", active: true },
    ]);
    expect(JSON.parse(stored.variables)).toEqual([
      { key: "token", value: "inner-token", enabled: true, secret: false },
      { key: "region", value: "eu", enabled: true, secret: false },
    ]);
    expect([stored.auth_type, JSON.parse(stored.auth_data)]).toEqual([
      "apikey",
      { key: "X-Key", value: "", in: "header" },
    ]);
  });
});

describe("a request inside", () => {
  it("shows inherited headers greyed with their folder, switches one off for itself, and sends the rest with the folder's auth", async () => {
    const { project, request } = await tree();
    await openItem(project, "Login");
    await screen.findByTestId("request-editor");

    openSection("Authorization");
    expect(screen.getByRole("combobox", { name: "Auth type" })).toHaveTextContent("Inherit");
    expect(screen.getByText('Uses Bearer Token from the folder "Outer".')).toBeInTheDocument();

    openSection(/^Headers/);
    expect(inheritedRows()).toEqual([
      [true, "x-team", "inner", "from Inner"],
      [true, "X-Trace", "{{token}}", "from Inner"],
    ]);
    fireEvent.click(screen.getByRole("checkbox", { name: "Send inherited X-Trace" }));
    expect(inheritedRows()[1]).toEqual([false, "X-Trace", "{{token}}", "from Inner"]);
    // A row of its own with the same name, in another case, overrides the folder's.
    addRow("Headers", "X-TEAM", "mine");
    expect(inheritedRows()[0]).toEqual([false, "x-team", "inner", "overridden by this request"]);

    fireEvent.click(sendButton());
    await waitFor(() => expect(echo.received).toHaveLength(1));
    // The inner folder's token wins over the outer one where the outer folder's auth uses it.
    expect(echo.received[0].headers).toMatchObject({ authorization: "Bearer inner-token", "x-team": "mine" });
    expect(echo.received[0].headers["x-trace"]).toBeUndefined();

    fireEvent.keyDown(window, { key: "s", ctrlKey: true });
    await waitFor(async () =>
      expect(await sqlSelect(host, "SELECT inherited_headers_off FROM requests WHERE id = $1", [request])).toEqual([
        { inherited_headers_off: '["x-trace"]' },
      ]),
    );
  });
});
