// Folders in the request sidebar against the real host: New Folder with its name in edit (Enter
// keeps the typed name, Escape the default), where new folders and requests go, renaming by F2
// and by the row's menu with a blank name refused, folders opened and closed and found so after
// a reload, the delete question counting what goes with the folder, "Move to…", and the filter
// showing each match's folder path with its folders open.

import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import {
  folderController,
  folderStore,
  projectController,
  requestController,
  requestStore,
  type RequestRecord,
} from "../../ui/core";
import { RequestSidebar } from "../../ui/screens/workspace/RequestSidebar";
import type { HostProcess } from "./support/hostProcess";
import { settleViews, withScreenHost } from "./support/screenHost";
import { sqlSelect } from "./support/sql";
import type { Toast } from "./support/core";

let host: HostProcess;
let toasts: Toast[];

withScreenHost((started) => ({ host, toasts } = started));

/**
 * Waits for what the host's answers bring about; generous, since the machine may be busy. The
 * calls still under way then settle too, so that none of their updates lands outside the test.
 */
async function eventually<T>(check: () => T): Promise<T> {
  const result = await waitFor(check, { timeout: 5000 });
  await settleViews();
  return result;
}

async function newProject(name: string): Promise<string> {
  const projectId = (await projectController.createNewProject(name, "", "")).uid;
  await folderController.loadFolders(projectId);
  await requestController.getRequests(projectId);
  return projectId;
}

function renderSidebar(projectId: string, activeRequestId: string | null = null) {
  const onSelectRequest = vi.fn<(request: RequestRecord) => void>();
  const view = render(
    <RequestSidebar projectId={projectId} activeRequestId={activeRequestId} onSelectRequest={onSelectRequest} />,
  );
  return { ...view, onSelectRequest };
}

/** The shown tree, one line per row: folders as "name/" ("name/+" when closed), indented by nesting. */
function shownTree(): string[] {
  const list = screen.queryByRole("list", { name: "Requests" });
  if (!list) return [];
  const lines = (ul: Element, depth: number): string[] =>
    [...ul.children].flatMap((li) => {
      const folderButton = li.querySelector<HTMLElement>(
        ":scope > [data-tree-row] button[aria-expanded]:not([aria-haspopup])",
      );
      const pad = "  ".repeat(depth);
      if (folderButton) {
        const closed = folderButton.getAttribute("aria-expanded") === "false" ? "+" : "";
        const inner = li.querySelector(":scope > ul");
        return [`${pad}${folderButton.textContent}/${closed}`, ...(inner ? lines(inner, depth + 1) : [])];
      }
      const nameField = li.querySelector<HTMLInputElement>(":scope > [data-tree-row] input");
      if (nameField) return [`${pad}[${nameField.value}]/`];
      const row = li.querySelector<HTMLElement>(":scope > [data-tree-row] button:not([aria-haspopup])")!;
      return [`${pad}${row.textContent}`];
    });
  return lines(list, 0);
}

const folderRow = (name: string) =>
  screen
    .getAllByRole("button")
    .find((b) => b.hasAttribute("aria-expanded") && !b.hasAttribute("aria-haspopup") && b.textContent === name)!;
const nameField = () => screen.getByRole("textbox", { name: "Folder name" });
const storedFolders = (projectId: string) =>
  sqlSelect(host, "SELECT name, collapsed FROM collections WHERE project_id = $1 ORDER BY sort_key", [projectId]);

async function clickNewFolder() {
  await act(async () => {
    fireEvent.click(screen.getByTitle("New Folder"));
  });
  return eventually(() => nameField());
}

describe("New Folder", () => {
  it.each([
    ["Enter keeps the typed name", "Enter", "  Auth ", "Auth"],
    ["Escape keeps the default name", "Escape", "Typed away", "New Folder"],
  ])("makes a folder with its name in edit: %s", async (_case, key, typed, stored) => {
    const projectId = await newProject("New folder");
    renderSidebar(projectId);
    const field = await clickNewFolder();
    expect(field).toHaveValue("New Folder");
    expect(field).toHaveFocus();
    fireEvent.change(field, { target: { value: typed } });
    await act(async () => {
      fireEvent.keyDown(field, { key });
    });
    await eventually(() => expect(screen.queryByRole("textbox", { name: "Folder name" })).toBeNull());
    expect(shownTree()).toEqual([`${stored}/`]);
    expect(await storedFolders(projectId)).toEqual([{ name: stored, collapsed: 0 }]);
  });

  it("goes into the folder last clicked, or the folder of the request clicked after it; the empty part of the list chooses the top", async () => {
    const projectId = await newProject("Where");
    const auth = await folderController.createFolder(projectId, null, "Auth");
    await requestController.createRequest(projectId, "Login", "POST", auth.id);
    await requestController.createRequest(projectId, "Top", "GET");
    renderSidebar(projectId);
    await eventually(() => expect(shownTree()).toEqual(["Auth/", "  POSTLogin", "GETTop"]));

    // A click on a folder chooses it (and closes it); a new folder inside opens it again.
    fireEvent.click(folderRow("Auth"));
    expect(folderRow("Auth").closest("div")).toHaveClass("bg-gray-200");
    fireEvent.keyDown(await clickNewFolder(), { key: "Enter" });
    await eventually(() => expect(shownTree()).toEqual(["Auth/", "  POSTLogin", "  New Folder/", "GETTop"]));

    // A request's folder is where the next one goes once the request was clicked.
    fireEvent.click(screen.getByText("Top"));
    fireEvent.keyDown(await clickNewFolder(), { key: "Escape" });
    fireEvent.click(screen.getByText("Login"));
    await act(async () => {
      fireEvent.click(screen.getByRole("list", { name: "Requests" }).parentElement!);
    });
    fireEvent.keyDown(await clickNewFolder(), { key: "Escape" });
    await eventually(() =>
      expect(shownTree()).toEqual(["Auth/", "  POSTLogin", "  New Folder/", "GETTop", "New Folder/", "New Folder/"]),
    );
  });

  it("has New Request make the request inside the chosen folder, last", async () => {
    const projectId = await newProject("Request inside");
    const auth = await folderController.createFolder(projectId, null, "Auth");
    await requestController.createRequest(projectId, "Login", "POST", auth.id);
    const { onSelectRequest } = renderSidebar(projectId);
    await eventually(() => expect(shownTree()).toEqual(["Auth/", "  POSTLogin"]));
    fireEvent.click(folderRow("Auth"));
    await eventually(() => expect(shownTree()).toEqual(["Auth/+"]));

    fireEvent.click(screen.getByRole("button", { name: "New Request" }));
    fireEvent.change(screen.getByPlaceholderText("e.g. Get User Profile"), { target: { value: "Logout" } });
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Create Request" }));
    });
    await eventually(() => expect(shownTree()).toEqual(["Auth/", "  POSTLogin", "  GETLogout"]));
    expect(onSelectRequest).toHaveBeenCalledWith(expect.objectContaining({ name: "Logout", collection_id: auth.id }));
    expect(
      await sqlSelect(host, "SELECT collection_id FROM requests WHERE name = 'Logout' AND project_id = $1", [
        projectId,
      ]),
    ).toEqual([{ collection_id: auth.id }]);
  });
});

describe("renaming", () => {
  it("opens the name field by F2 and by the menu; a blank name is refused and the field stays", async () => {
    const projectId = await newProject("Rename");
    await folderController.createFolder(projectId, null, "Auth");
    renderSidebar(projectId);
    await eventually(() => expect(shownTree()).toEqual(["Auth/"]));

    fireEvent.keyDown(folderRow("Auth"), { key: "F2" });
    fireEvent.change(nameField(), { target: { value: "   " } });
    await act(async () => {
      fireEvent.keyDown(nameField(), { key: "Enter" });
    });
    expect(toasts).toEqual([{ kind: "error", text: "Give the folder a name" }]);
    expect(nameField()).toBeInTheDocument();
    fireEvent.change(nameField(), { target: { value: "Accounts" } });
    await act(async () => {
      fireEvent.keyDown(nameField(), { key: "Enter" });
    });
    await eventually(() => expect(shownTree()).toEqual(["Accounts/"]));

    fireEvent.click(screen.getByRole("button", { name: "Actions for Accounts" }));
    fireEvent.click(within(screen.getByRole("menu")).getByRole("menuitem", { name: "Rename" }));
    fireEvent.change(nameField(), { target: { value: "Users" } });
    await act(async () => {
      fireEvent.keyDown(nameField(), { key: "Enter" });
    });
    await eventually(() => expect(shownTree()).toEqual(["Users/"]));
    expect(await storedFolders(projectId)).toEqual([{ name: "Users", collapsed: 0 }]);
  });
});

describe("opening and closing", () => {
  it("closes and opens a folder by a click and finds it so after a reload", async () => {
    const projectId = await newProject("Collapse");
    const outer = await folderController.createFolder(projectId, null, "Outer");
    const inner = await folderController.createFolder(projectId, outer.id, "Inner");
    await requestController.createRequest(projectId, "Deep", "GET", inner.id);
    const first = renderSidebar(projectId);
    await eventually(() => expect(shownTree()).toEqual(["Outer/", "  Inner/", "    GETDeep"]));

    fireEvent.click(folderRow("Inner"));
    await eventually(() => expect(shownTree()).toEqual(["Outer/", "  Inner/+"]));
    fireEvent.click(folderRow("Outer"));
    await eventually(() => expect(shownTree()).toEqual(["Outer/+"]));
    fireEvent.click(folderRow("Outer"));
    await eventually(() => expect(shownTree()).toEqual(["Outer/", "  Inner/+"]));
    first.unmount();

    folderStore.setFolders(projectId, []);
    requestStore.setRequests(projectId, []);
    renderSidebar(projectId);
    await eventually(() => expect(shownTree()).toEqual(["Outer/", "  Inner/+"]));
    expect(await storedFolders(projectId)).toEqual([
      { name: "Outer", collapsed: 0 },
      { name: "Inner", collapsed: 1 },
    ]);
  });
});

describe("deleting", () => {
  it("asks with what the folder holds; Cancel keeps it, Delete Folder removes it and all it holds", async () => {
    const projectId = await newProject("Delete");
    const auth = await folderController.createFolder(projectId, null, "Auth");
    const tokens = await folderController.createFolder(projectId, auth.id, "Tokens");
    await folderController.createFolder(projectId, tokens.id, "Old");
    await requestController.createRequest(projectId, "Login", "POST", auth.id);
    await requestController.createRequest(projectId, "Refresh", "POST", tokens.id);
    await requestController.createRequest(projectId, "Kept", "GET");
    renderSidebar(projectId);
    await eventually(() => expect(shownTree()).toHaveLength(6));

    fireEvent.keyDown(folderRow("Auth"), { key: "Delete" });
    const dialog = screen.getByRole("dialog", { name: "Delete Folder" });
    expect(dialog).toHaveTextContent('Delete "Auth" with 2 folders and 2 requests?');
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(shownTree()).toHaveLength(6);

    fireEvent.click(screen.getByRole("button", { name: "Actions for Tokens" }));
    fireEvent.click(within(screen.getByRole("menu")).getByRole("menuitem", { name: "Delete" }));
    expect(screen.getByRole("dialog")).toHaveTextContent('Delete "Tokens" with 1 folder and 1 request?');
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));

    fireEvent.keyDown(folderRow("Auth"), { key: "Delete" });
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Delete Folder" }));
    });
    await eventually(() => expect(shownTree()).toEqual(["GETKept"]));
    expect(await sqlSelect(host, "SELECT count(*) AS n FROM collections WHERE project_id = $1", [projectId])).toEqual([
      { n: 0 },
    ]);
    expect(await sqlSelect(host, "SELECT name FROM requests WHERE project_id = $1", [projectId])).toEqual([
      { name: "Kept" },
    ]);
  });
});

describe("Move to…", () => {
  it("offers the top level and every folder but the moved one and those inside it, and moves there", async () => {
    const projectId = await newProject("Move");
    const a = await folderController.createFolder(projectId, null, "A");
    const b = await folderController.createFolder(projectId, a.id, "B");
    await folderController.createFolder(projectId, b.id, "C");
    await folderController.createFolder(projectId, null, "D");
    await requestController.createRequest(projectId, "Ping", "GET");
    renderSidebar(projectId);
    await eventually(() => expect(shownTree()).toHaveLength(5));

    const open = (name: string) => {
      // A folder's "…" or a request's (the row menu's, with its other entries).
      fireEvent.click(
        screen.queryByRole("button", { name: `Actions for ${name}` }) ??
          screen.getByRole("button", { name: `More actions for ${name}` }),
      );
      fireEvent.click(within(screen.getByRole("menu")).getByRole("menuitem", { name: "Move to…" }));
      return screen.getByRole("dialog", { name: `Move "${name}"` });
    };
    const choices = (dialog: HTMLElement) =>
      within(dialog)
        .getAllByRole("radio")
        .map((radio) => `${(radio as HTMLInputElement).checked ? "*" : ""}${radio.parentElement!.textContent}`);

    let dialog = open("B");
    expect(choices(dialog)).toEqual(["Top level", "*A", "D"]);
    expect(within(dialog).getByRole("button", { name: "Move" })).toBeDisabled();
    fireEvent.click(within(dialog).getByRole("radio", { name: "D" }));
    await act(async () => {
      fireEvent.click(within(dialog).getByRole("button", { name: "Move" }));
    });
    await eventually(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(shownTree()).toEqual(["A/", "D/", "  B/", "    C/", "GETPing"]);

    dialog = open("Ping");
    expect(choices(dialog)).toEqual(["*Top level", "A", "D", "B", "C"]);
    fireEvent.click(within(dialog).getByRole("radio", { name: "C" }));
    await act(async () => {
      fireEvent.click(within(dialog).getByRole("button", { name: "Move" }));
    });
    await eventually(() => expect(shownTree()).toEqual(["A/", "D/", "  B/", "    C/", "      GETPing"]));
    expect(await sqlSelect(host, "SELECT collection_id FROM requests WHERE project_id = $1", [projectId])).toEqual([
      { collection_id: expect.any(String) },
    ]);
  });
});

describe("the filter", () => {
  it("shows each match under its folders, opened for the filter only, with its folder path", async () => {
    const projectId = await newProject("Filter");
    const auth = await folderController.createFolder(projectId, null, "Auth");
    const tokens = await folderController.createFolder(projectId, auth.id, "Tokens");
    await folderController.createFolder(projectId, null, "Empty");
    await requestController.createRequest(projectId, "Refresh token", "POST", tokens.id);
    await requestController.createRequest(projectId, "Login", "POST", auth.id);
    await requestController.createRequest(projectId, "Token info", "GET");
    await folderController.setCollapsed(projectId, auth.id, true);
    renderSidebar(projectId);
    await eventually(() => expect(shownTree()).toEqual(["Auth/+", "Empty/", "GETToken info"]));

    const field = screen.getByPlaceholderText("Filter...");
    fireEvent.change(field, { target: { value: "token" } });
    expect(shownTree()).toEqual(["Auth/", "  Tokens/", "    POSTRefresh tokenAuth / Tokens", "GETToken info"]);
    expect(screen.getByText("Auth / Tokens")).toHaveClass("text-gray-600", "dark:text-gray-400");

    fireEvent.change(field, { target: { value: "" } });
    expect(shownTree()).toEqual(["Auth/+", "Empty/", "GETToken info"]);
    expect(await storedFolders(projectId)).toEqual([
      { name: "Auth", collapsed: 1 },
      { name: "Tokens", collapsed: 0 },
      { name: "Empty", collapsed: 0 },
    ]);
  });
});
