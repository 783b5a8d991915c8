// The request sidebar against the real host: the list loaded on creation and on a change of
// project (blank until it has come with the folders), rows with method colours and the active
// row, the empty state, the filter as you type, a failed load that keeps what the store held,
// and rows that stay where they are while a load runs. Folders have their own file
// (workspace-folders.test.tsx).

import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { projectController, requestController, requestStore, type RequestRecord } from "../../ui/core";
import { RequestSidebar } from "../../ui/screens/workspace/RequestSidebar";
import { captureConsoleErrors } from "./support/core";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { sqlExecute } from "./support/sql";

let host: HostProcess;
withScreenHost((started) => ({ host } = started));

async function newProject(name: string): Promise<string> {
  return (await projectController.createNewProject(name, "", "")).uid;
}

/** Inserts requests behind the interface's back, oldest first. */
async function insertRequests(projectId: string, rows: Array<[name: string, method: string, url?: string]>) {
  for (const [index, [name, method, url = ""]] of rows.entries()) {
    await sqlExecute(
      host,
      "INSERT INTO requests (id, collection_id, project_id, name, method, url) VALUES ($1, NULL, $2, $3, $4, $5)",
      [`${projectId}-${index}`, projectId, name, method, url],
    );
  }
}

/** The request rows' names; a row's "Actions for …" menu button is not a row. */
function rowNames(): string[] {
  const list = screen.queryByRole("list", { name: "Requests" });
  return list
    ? within(list)
        .getAllByRole("button")
        .filter((button) => !button.hasAttribute("aria-haspopup"))
        .map((row) => row.lastElementChild?.textContent ?? "")
    : [];
}

function renderSidebar(projectId: string, activeRequestId: string | null = null) {
  const onSelectRequest = vi.fn<(request: RequestRecord) => void>();
  const view = render(
    <RequestSidebar projectId={projectId} activeRequestId={activeRequestId} onSelectRequest={onSelectRequest} />,
  );
  return { ...view, onSelectRequest };
}

describe("the list", () => {
  it("shows the empty state on two lines for a project without requests", async () => {
    const projectId = await newProject("Empty");
    renderSidebar(projectId);
    await waitFor(() => expect(requestStore.getSnapshot().requestsByProject[projectId]).toEqual([]));
    // Said once the project's folders have come too.
    const first = await waitFor(() => screen.getByText("No requests yet."));
    const second = screen.getByText("Create one to get started!");
    expect(first).not.toBe(second);
    expect(first.parentElement).toBe(second.parentElement);
    expect(screen.queryByRole("list", { name: "Requests" })).toBeNull();
  });

  it("stays blank until the project's requests and folders have come, rather than say it has none", async () => {
    const projectId = await newProject("Arriving");
    await insertRequests(projectId, [["Arrived", "GET"]]);
    renderSidebar(projectId);
    expect(screen.queryByText("No requests yet.")).toBeNull();
    expect(screen.queryByRole("list", { name: "Requests" })).toBeNull();
    await waitFor(() => expect(rowNames()).toEqual(["Arrived"]));
  });

  it("loads the project's requests when created, oldest first, each method in its colour", async () => {
    const projectId = await newProject("Colours");
    await insertRequests(projectId, [
      ["Fetch", "GET"],
      ["Probe", "OPTIONS"],
      ["Trace it", "TRACE"],
    ]);
    renderSidebar(projectId);
    await waitFor(() => expect(rowNames()).toEqual(["Fetch", "Probe", "Trace it"]));

    const methodOf = (name: string) => screen.getByText(name).previousElementSibling as HTMLElement;
    expect(methodOf("Fetch")).toHaveTextContent("GET");
    expect(methodOf("Fetch")).toHaveClass("text-green-800", "dark:text-green-400");
    expect(methodOf("Probe")).toHaveClass("text-gray-700", "dark:text-gray-400");
    // A method outside the table takes the row's own colour.
    expect(methodOf("Trace it").className).not.toMatch(/text-(green|blue|orange|red|purple|gray)-\d/);
  });

  it("keeps every row where the load will put it while the load runs", async () => {
    const projectId = await newProject("Steady");
    await insertRequests(projectId, [
      ["Oldest", "GET"],
      ["Older", "GET"],
    ]);
    await requestController.getFullRequests(projectId);
    // Created since that load: the store holds them in front, the newest first.
    await requestController.createRequest(projectId, "Newer", "POST");
    await requestController.createRequest(projectId, "Newest", "PUT");
    expect(requestStore.getSnapshot().requestsByProject[projectId]?.map((r) => r.name)).toEqual([
      "Newest",
      "Newer",
      "Oldest",
      "Older",
    ]);

    renderSidebar(projectId);
    const final = ["Oldest", "Older", "Newer", "Newest"];
    // Before the load has answered, the rows already stand in the order it gives.
    expect(rowNames()).toEqual(final);
    const names = () => requestStore.getSnapshot().requestsByProject[projectId]?.map((r) => r.name);
    await waitFor(() => expect(names()).toEqual(final));
    expect(rowNames()).toEqual(final);
  });

  it("marks the active row and reports a click with the row's record", async () => {
    const projectId = await newProject("Active");
    await insertRequests(projectId, [
      ["One", "GET"],
      ["Two", "POST"],
    ]);
    const { onSelectRequest } = renderSidebar(projectId, `${projectId}-1`);
    await waitFor(() => expect(rowNames()).toEqual(["One", "Two"]));

    const rowOf = (name: string) => screen.getByText(name).closest("button")!;
    expect(rowOf("Two")).toHaveAttribute("aria-current", "true");
    expect(rowOf("Two")).toHaveClass("bg-blue-200", "font-bold", "text-gray-800");
    expect(rowOf("One")).not.toHaveAttribute("aria-current");
    expect(rowOf("One")).not.toHaveClass("bg-blue-200");

    fireEvent.click(rowOf("One"));
    expect(onSelectRequest).toHaveBeenCalledTimes(1);
    expect(onSelectRequest.mock.calls[0][0]).toBe(requestStore.getSnapshot().requestsByProject[projectId][0]);
  });

  it("loads again when given another project", async () => {
    const first = await newProject("First");
    const second = await newProject("Second");
    await insertRequests(first, [["Of the first", "GET"]]);
    await insertRequests(second, [["Of the second", "PUT"]]);
    const { rerender } = renderSidebar(first);
    await waitFor(() => expect(rowNames()).toEqual(["Of the first"]));

    rerender(<RequestSidebar projectId={second} activeRequestId={null} onSelectRequest={() => {}} />);
    await waitFor(() => expect(rowNames()).toEqual(["Of the second"]));
  });

  it("keeps what the store held when the load fails", async () => {
    const projectId = await newProject("Failing load");
    await insertRequests(projectId, [["Held earlier", "GET"]]);
    await requestController.getRequests(projectId);
    await sqlExecute(host, "ALTER TABLE requests RENAME TO requests_away");
    const errors = captureConsoleErrors();
    try {
      renderSidebar(projectId);
      await waitFor(() => expect(errors).toHaveBeenCalledWith("Failed to get requests:", expect.any(String)));
      expect(rowNames()).toEqual(["Held earlier"]);
    } finally {
      errors.mockRestore();
      await sqlExecute(host, "ALTER TABLE requests_away RENAME TO requests");
    }
  });
});

describe("the filter", () => {
  it("narrows the rows to names, methods and URLs that match as the user types", async () => {
    const projectId = await newProject("Filtered");
    await insertRequests(projectId, [
      ["List users", "GET", "http://api.test/users"],
      ["Create order", "POST", "http://api.test/orders"],
      ["Remove", "DELETE", "http://api.test/USERS/7"],
    ]);
    renderSidebar(projectId);
    await waitFor(() => expect(rowNames()).toHaveLength(3));
    const field = screen.getByPlaceholderText("Filter...");

    const typed: Array<[string, string[]]> = [
      ["u", ["List users", "Remove"]],
      ["us", ["List users", "Remove"]],
      ["Users", ["List users", "Remove"]],
      ["post", ["Create order"]],
      ["nothing", []],
      ["", ["List users", "Create order", "Remove"]],
    ];
    for (const [text, expected] of typed) {
      fireEvent.change(field, { target: { value: text } });
      expect(rowNames()).toEqual(expected);
    }
  });

  it("says so when nothing matches, rather than that the project is empty", async () => {
    const projectId = await newProject("No match");
    await insertRequests(projectId, [["Only", "GET"]]);
    renderSidebar(projectId);
    await waitFor(() => expect(rowNames()).toEqual(["Only"]));
    fireEvent.change(screen.getByPlaceholderText("Filter..."), { target: { value: "zzz" } });
    expect(screen.getByText("No matching requests")).toBeInTheDocument();
    expect(screen.queryByText("No requests yet.")).toBeNull();
  });
});
