// A project too long to draw whole, in the request sidebar against the real host: 30 folders of
// 10 requests each. Only the rows near the viewport are in the page, each item saying where it
// stands among its folder's items; a scroll brings the rows it reaches; the focused row and the
// selected request stay in the page wherever the list is, and the selected one far down answers
// F2; the filter finds a request far down with its folder path.

import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { projectController, type RequestRecord } from "../../ui/core";
import { RequestSidebar } from "../../ui/screens/workspace/RequestSidebar";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { sqlExecute, sqlSelect } from "./support/sql";

let host: HostProcess;
withScreenHost((started) => ({ host } = started));

const FOLDERS = 30;
const PER_FOLDER = 10;
const ROWS = FOLDERS * (PER_FOLDER + 1);
/** Far more than a window's height of rows, far fewer than the project's. */
const AT_MOST_DRAWN = 60;

/** "Folder 07" holds "Request 070" to "Request 079", all written in one statement each. */
async function longProject(name: string): Promise<string> {
  const projectId = (await projectController.createNewProject(name, "", "")).uid;
  const numbers = (last: number) => `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${last})`;
  await sqlExecute(
    host,
    `${numbers(FOLDERS - 1)} INSERT INTO collections (id, project_id, parent_id, name)
     SELECT $1 || '-f' || i, $1, NULL, printf('Folder %02d', i) FROM n`,
    [projectId],
  );
  await sqlExecute(
    host,
    `${numbers(FOLDERS * PER_FOLDER - 1)} INSERT INTO requests (id, collection_id, project_id, name, method, url)
     SELECT $1 || '-r' || i, $1 || '-f' || (i / ${PER_FOLDER}), $1, printf('Request %03d', i), 'GET',
            'https://api.test/items/' || i FROM n`,
    [projectId],
  );
  return projectId;
}

/** Waits for what the host's answers bring about; generous, since the machine may be busy. */
function eventually<T>(check: () => T): Promise<T> {
  return waitFor(check, { timeout: 5000 });
}

const drawnRows = () => document.querySelectorAll("[data-tree-row]");
const requestRow = (name: string) => screen.queryByText(name)?.closest("button") ?? null;
const scroller = () => document.querySelector<HTMLElement>("[data-tree-root]")!;

function renderSidebar(projectId: string, activeRequestId: string | null = null) {
  const onSelectRequest = vi.fn<(request: RequestRecord) => void>();
  render(<RequestSidebar projectId={projectId} activeRequestId={activeRequestId} onSelectRequest={onSelectRequest} />);
}

describe("a long tree", () => {
  it("draws only the rows near the viewport, each item with its place among its folder's items", async () => {
    const projectId = await longProject("Long");
    renderSidebar(projectId);
    await eventually(() => expect(requestRow("Request 000")).not.toBeNull());

    expect(drawnRows().length).toBeGreaterThan(10);
    expect(drawnRows().length).toBeLessThanOrEqual(AT_MOST_DRAWN);
    expect(drawnRows().length).toBeLessThan(ROWS);
    expect(requestRow("Request 299")).toBeNull();

    const top = screen.getByRole("list", { name: "Requests" });
    const firstFolder = within(top).getAllByRole("listitem")[0];
    expect(firstFolder).toHaveAttribute("aria-posinset", "1");
    expect(firstFolder).toHaveAttribute("aria-setsize", String(FOLDERS));
    const inside = within(screen.getByRole("list", { name: "Folder 00" })).getAllByRole("listitem");
    expect(inside[2]).toHaveTextContent("Request 002");
    expect(inside[2]).toHaveAttribute("aria-posinset", "3");
    expect(inside[2]).toHaveAttribute("aria-setsize", String(PER_FOLDER));
  });

  it("draws the rows a scroll reaches and keeps the focused row where it was", async () => {
    const projectId = await longProject("Scrolled");
    renderSidebar(projectId);
    await eventually(() => expect(requestRow("Request 000")).not.toBeNull());
    const focused = requestRow("Request 001")!;
    act(() => focused.focus());

    // Far down: the rows there come, the ones at the top go, but not the one with the focus.
    await act(async () => {
      scroller().scrollTop = 40 * 200;
      fireEvent.scroll(scroller());
    });
    expect(requestRow("Request 180")).not.toBeNull();
    expect(requestRow("Request 050")).toBeNull();
    expect(drawnRows().length).toBeLessThanOrEqual(AT_MOST_DRAWN);
    expect(requestRow("Request 001")).toBe(focused);
    expect(focused).toHaveFocus();

    await act(async () => {
      scroller().scrollTop = 0;
      fireEvent.scroll(scroller());
    });
    expect(requestRow("Request 050")).toBeNull();
    expect(requestRow("Request 000")).not.toBeNull();
    expect(requestRow("Request 180")).toBeNull();
  });

  it("keeps the selected request far down in the page, marked, and answering F2", async () => {
    const projectId = await longProject("Selected far down");
    renderSidebar(projectId, `${projectId}-r299`);
    await eventually(() => expect(requestRow("Request 299")).not.toBeNull());

    expect(requestRow("Request 299")).toHaveAttribute("aria-current", "true");
    expect(requestRow("Request 150")).toBeNull();
    expect(drawnRows().length).toBeLessThanOrEqual(AT_MOST_DRAWN);
    // It sits in its folder's list, as it would in the whole tree.
    expect(within(screen.getByRole("list", { name: "Folder 29" })).getByText("Request 299")).toBeInTheDocument();

    fireEvent.keyDown(requestRow("Request 299")!, { key: "F2" });
    const field = screen.getByRole("textbox", { name: "New name for Request 299" });
    fireEvent.change(field, { target: { value: "Last one" } });
    await act(async () => {
      fireEvent.keyDown(field, { key: "Enter" });
    });
    await eventually(() => expect(requestRow("Last one")).not.toBeNull());
    expect(await sqlSelect(host, "SELECT name FROM requests WHERE id = $1", [`${projectId}-r299`])).toEqual([
      { name: "Last one" },
    ]);
  });

  it("finds a request far down through the filter, with its folder path", async () => {
    const projectId = await longProject("Filtered long");
    renderSidebar(projectId);
    await eventually(() => expect(requestRow("Request 000")).not.toBeNull());

    fireEvent.change(screen.getByPlaceholderText("Filter..."), { target: { value: "request 29" } });
    expect(drawnRows()).toHaveLength(PER_FOLDER + 1);
    expect(requestRow("Request 297")).toHaveTextContent("Request 297Folder 29");
    expect(requestRow("Request 000")).toBeNull();
  });
});
