// The history as the user meets it, against the real host: the sidebar's History view grouped by
// day and searched in one field, an unreadable entry among good ones, an entry opened as a draft
// with its recorded response, a send from that draft (whose kept bytes go when the draft ends),
// "Save as request", and a saved request's earlier responses in its response bar.

import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  folderController,
  historyController,
  projectController,
  requestController,
  requestStore,
  type HttpResponse,
  type Project,
  type RequestContent,
} from "../../ui/core";
import { ProjectWorkspace } from "../../ui/screens/workspace/ProjectWorkspace";
import { captureConsoleErrors, type Toast } from "./support/core";
import { withEchoServer, type EchoServer } from "./support/echoServer";
import { startHeldServer, type HeldServer } from "./support/heldServer";
import { recordingOf, response } from "./support/history";
import { keeps, sentKeeping } from "./support/keptResponses";
import type { HostProcess } from "./support/hostProcess";
import * as core from "../../ui/core";
import { settleViews, withScreenHost } from "./support/screenHost";
import { sqlExecute, sqlSelect } from "./support/sql";
import { openEditor, savedRequest, sendButton, urlField } from "./support/workspaceScreen";

let host: HostProcess;
let toasts: Toast[];
let echo: EchoServer;
withScreenHost((started) => ({ host, toasts } = started));
withEchoServer((server) => (echo = server));

const newProject = () => projectController.createNewProject("History", "", "");

function record(
  project: Project,
  content: RequestContent,
  sentAt: Date,
  answer: Partial<HttpResponse> | "failed" | "cancelled" = {},
  requestId: string | null = null,
) {
  const outcome =
    answer === "failed"
      ? { kind: "failed" as const, error: "could not connect" }
      : answer === "cancelled"
        ? { kind: "cancelled" as const }
        : { kind: "response" as const, response: response(answer) };
  return historyController.write(recordingOf(core, project.uid, content, [], requestId), outcome, sentAt.toISOString());
}

async function openHistory(project: Project) {
  render(<ProjectWorkspace project={project} />);
  fireEvent.click(screen.getByRole("button", { name: "History" }));
  return waitFor(() => screen.getByTestId("history-list"));
}

/** Each day group's label and its rows' texts, as shown. */
function groups(): Array<[string, string[]]> {
  return screen.queryAllByRole("region").map((region) => [
    region.getAttribute("aria-label") ?? "",
    within(region)
      .getAllByRole("button")
      .map((row) => Array.from(row.children, (cell) => cell.textContent).join(" | ")),
  ]);
}

const now = new Date();
const today = (hour: number) => new Date(now.getTime() - hour * 1000);
const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1, 12, 0, 0);
const inMarch = new Date(2026, 2, 5, 9, 30, 15);
const clock = (date: Date) =>
  [date.getHours(), date.getMinutes(), date.getSeconds()].map((n) => String(n).padStart(2, "0")).join(":");

describe("the History view", () => {
  it("groups the entries by day, newest first, each row with method, path, outcome and time of day", async () => {
    const project = await newProject();
    await record(project, { method: "GET", url: "http://api.test/" }, inMarch, { status: 404 });
    await record(project, { method: "DELETE", url: "http://api.test/y" }, yesterday, "failed");
    await record(project, { method: "POST", url: "http://api.test/a?q=1" }, today(20), { status: 201 });
    await record(project, { method: "PUT", url: "http://api.test/b" }, today(10), "cancelled");
    await openHistory(project);
    await waitFor(() => expect(groups()).toHaveLength(3));
    expect(groups()).toEqual([
      ["Today", [`PUT | /b | Cancelled | ${clock(today(10))}`, `POST | /a?q=1 | 201 | ${clock(today(20))}`]],
      ["Yesterday", [`DELETE | /y | Failed | ${clock(yesterday)}`]],
      ["5 March 2026", [`GET | api.test | 404 | 09:30:15`]],
    ]);
  });

  it("puts a long list in the page a screenful first, then the rest, newest first throughout", async () => {
    const project = await newProject();
    // 250 entries of this morning, a second apart, written as another build of the program would.
    await sqlExecute(
      host,
      `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 249)
       INSERT INTO history_entries (id, project_id, sent_at, method, url, outcome, status, details)
       SELECT 'long-' || printf('%03d', i), $1, strftime('%Y-%m-%dT%H:%M:%f', $2, '+' || i || ' seconds') || 'Z',
         'GET', 'http://api.test/item/' || i, 'response', 200, '{"version":1}' FROM n`,
      [project.uid, new Date(now.getTime() - 3_600_000).toISOString()],
    );
    await openHistory(project);
    const shown = () => screen.queryAllByRole("button").flatMap((b) => (b.dataset.historyEntry ? [b.title] : []));
    await waitFor(() => expect(shown().length).toBeGreaterThan(0));
    expect(shown()).toHaveLength(40);
    expect(shown()[0]).toBe("http://api.test/item/249");
    // A batch a frame: a busy machine may take more than waitFor's default second for the two.
    await waitFor(() => expect(shown()).toHaveLength(250), { timeout: 10_000 });
    expect(shown()[249]).toBe("http://api.test/item/0");
  }, 20_000);

  it.each([
    ["post", ["http://api.test/a"]],
    ["404", ["http://api.test/users/404-page", "http://api.test/old"]],
    ["failed", ["http://api.test/y"]],
    ["get users", ["http://api.test/users/404-page"]],
    ["API.TEST/A", ["http://api.test/a"]],
    ["nothing-like-it", []],
  ])("searching %s shows the entries whose URL, method or status match", async (search, urls) => {
    const project = await newProject();
    await record(project, { method: "GET", url: "http://api.test/old" }, inMarch, { status: 404 });
    await record(project, { method: "GET", url: "http://api.test/users/404-page" }, today(40), { status: 200 });
    await record(project, { method: "DELETE", url: "http://api.test/y" }, today(30), "failed");
    await record(project, { method: "POST", url: "http://api.test/a" }, today(20), { status: 201 });
    await openHistory(project);
    await waitFor(() => expect(groups()).toHaveLength(2));
    fireEvent.change(screen.getByRole("textbox", { name: "Search history" }), { target: { value: search } });
    // A row shows the path; the whole URL is its title.
    const shown = screen.queryAllByRole("button").flatMap((b) => (b.dataset.historyEntry ? [b.title] : []));
    expect(shown).toEqual(urls);
    if (urls.length === 0) expect(screen.getByText("No entry matches the search.")).toBeInTheDocument();
  });

  it("shows an entry another program wrote badly as unreadable among good ones, and says what is wrong when opened", async () => {
    const project = await newProject();
    const before = await record(project, { method: "GET", url: "http://api.test/before" }, today(30));
    const insert = (id: string, outcome: string, bodyBytes: number, details: string) =>
      sqlExecute(
        host,
        `INSERT INTO history_entries (id, project_id, sent_at, method, url, outcome, status, body_bytes, details)
          VALUES ($1, $2, $3, 'GET', 'http://api.test/bad', $4, 200, $5, $6)`,
        [id, project.uid, today(20).toISOString(), outcome, bodyBytes, details],
      );
    const [good] = await sqlSelect<{ details: string }>(host, "SELECT details FROM history_entries WHERE id = $1", [
      before.id,
    ]);
    await insert("not-json", "response", 0, "{not json");
    await insert("wrong-outcome", "exploded", 0, good.details);
    // Good details, but the body they say was kept is not there.
    await insert("missing-body", "response", 12, good.details);
    await record(project, { method: "GET", url: "http://api.test/after" }, today(10));
    await openHistory(project);
    await waitFor(() => expect(groups()).toHaveLength(1));
    const texts = groups()[0][1].map((row) => row.split(" | ")[0]);
    expect(texts).toEqual(["GET", "Unreadable entry", "Unreadable entry", "Unreadable entry", "GET"]);

    // Newest first: the last one written comes first among entries of the same time.
    const errors = captureConsoleErrors();
    for (const row of screen.getAllByText("Unreadable entry")) {
      fireEvent.click(row.closest("button")!);
      await settleViews();
    }
    errors.mockRestore();
    expect(toasts.map((toast) => [toast.text, toast.detail])).toEqual([
      ["The history entry cannot be opened", expect.stringMatching(/kept response body is missing\.$/)],
      ["The history entry cannot be opened", expect.stringMatching(/outcome is not response, failed or cancelled\.$/)],
      ["The history entry cannot be opened", expect.stringMatching(/details are not JSON\.$/)],
    ]);
    expect(screen.queryByRole("note", { name: "Draft from history" })).toBeNull();
  });
});

describe("Clear history", () => {
  it("asks first; Cancel keeps every entry, Clear History empties the list", async () => {
    const project = await newProject();
    await record(project, { method: "GET", url: "http://api.test/a" }, today(20));
    await record(project, { method: "GET", url: "http://api.test/b" }, today(10));
    await openHistory(project);
    await waitFor(() => expect(groups()).toHaveLength(1));

    fireEvent.click(screen.getByRole("button", { name: "Clear History" }));
    fireEvent.click(
      within(screen.getByRole("dialog", { name: "Clear History" })).getByRole("button", { name: "Cancel" }),
    );
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(groups()[0][1]).toHaveLength(2);

    fireEvent.click(screen.getByRole("button", { name: "Clear History" }));
    const dialog = screen.getByRole("dialog", { name: "Clear History" });
    await act(async () => {
      fireEvent.click(within(dialog).getByRole("button", { name: "Clear History" }));
    });
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(screen.getByText("Sends of this project appear here.")).toBeInTheDocument();
    expect(await sqlSelect(host, "SELECT id FROM history_entries WHERE project_id = $1", [project.uid])).toEqual([]);
  });
});

describe("an entry opened as a draft", () => {
  async function openedDraft() {
    const project = await newProject();
    const entry = await record(
      project,
      {
        method: "POST",
        url: `${echo.url}/users`,
        headers: [{ key: "X-Trace", value: "t-1", active: true }],
        body_type: "json",
        body: '{"name":"Ann"}',
      },
      today(5),
      { status: 202, status_text: "Accepted", body: '{"recorded":true}' },
    );
    await openHistory(project);
    const row = await waitFor(() => screen.getByTitle(`${echo.url}/users`));
    fireEvent.click(row);
    await waitFor(() => screen.getByRole("note", { name: "Draft from history" }));
    return { project, entry };
  }

  it("shows the request as typed, marked as from the history, with its recorded response and time of sending", async () => {
    await openedDraft();
    expect(screen.getByRole("note", { name: "Draft from history" })).toHaveTextContent(
      `From history · Sent Today at ${clock(today(5))}`,
    );
    expect(urlField()).toHaveValue(`${echo.url}/users`);
    const panel = screen.getByRole("region", { name: "Response" });
    expect(within(panel).getByText("Status: 202 Accepted")).toBeInTheDocument();
    expect(panel).toHaveTextContent("recorded");
    expect(panel).toHaveTextContent(`Sent Today at ${clock(today(5))}`);
  });

  it("sends from the draft, shows the new response and records it without a request", async () => {
    const { project } = await openedDraft();
    await act(async () => {
      fireEvent.click(sendButton());
    });
    await waitFor(() => expect(screen.getByText("Status: 201 Created")).toBeInTheDocument());
    expect(echo.received.map((r) => [r.method, r.url, r.headers["x-trace"], r.body])).toEqual([
      ["POST", "/users", "t-1", '{"name":"Ann"}'],
    ]);
    await settleViews();
    const rows = await sqlSelect<{ request_id: string | null; status: number }>(
      host,
      "SELECT request_id, status FROM history_entries WHERE project_id = $1 ORDER BY sent_at",
      [project.uid],
    );
    expect(rows).toEqual([
      { request_id: null, status: 202 },
      { request_id: null, status: 201 },
    ]);
  });

  it("Save as request asks for a name, creates the request with all its parts at the top level and opens it", async () => {
    const { project } = await openedDraft();
    fireEvent.click(screen.getByRole("button", { name: "Save as request" }));
    const dialog = screen.getByRole("dialog", { name: "Save as Request" });
    fireEvent.change(within(dialog).getByLabelText("Name"), { target: { value: "Create Ann" } });
    await act(async () => {
      fireEvent.click(within(dialog).getByRole("button", { name: "Save" }));
    });
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(screen.queryByRole("note", { name: "Draft from history" })).toBeNull();
    await settleViews();
    const saved = requestStore.getSnapshot().requestsByProject[project.uid].find((r) => r.name === "Create Ann");
    expect(saved).toMatchObject({ collection_id: null, method: "POST", url: `${echo.url}/users`, body_type: "json" });
    const [body] = await sqlSelect(host, "SELECT raw_data FROM request_body WHERE request_id = $1", [saved!.id]);
    expect(body.raw_data).toBe('{"name":"Ann"}');
    const headers = await sqlSelect(host, "SELECT key, value FROM request_headers WHERE request_id = $1", [saved!.id]);
    expect(headers).toEqual([{ key: "X-Trace", value: "t-1" }]);
    expect(urlField()).toHaveValue(`${echo.url}/users`);
  });
});

describe("the bytes a send from a draft kept", () => {
  const kept = (key: string) => keeps(host, key);

  async function saveAsRequest() {
    fireEvent.click(screen.getByRole("button", { name: "Save as request" }));
    const dialog = screen.getByRole("dialog", { name: "Save as Request" });
    fireEvent.change(within(dialog).getByLabelText("Name"), { target: { value: "Kept from draft" } });
    await act(async () => {
      fireEvent.click(within(dialog).getByRole("button", { name: "Save" }));
    });
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  }

  // Rows of the draft's own sends come first (newest first): the recorded entries are the last rows.
  const entryRow = (url: string) => screen.getAllByTitle(url).at(-1)!;

  it.each([
    ["another entry is opened", () => fireEvent.click(entryRow(`${echo.url}/other`))],
    ["the same entry is opened afresh", () => fireEvent.click(entryRow(`${echo.url}/drafted`))],
    [
      "a saved request is opened",
      async () => {
        fireEvent.click(screen.getByRole("button", { name: "Requests" }));
        fireEvent.click(await waitFor(() => screen.getByText("Bytes").closest("button")!));
      },
    ],
    ["the draft is saved as a request", saveAsRequest],
  ])("are let go, once, when %s; a saved request's stay", async (_case, leave) => {
    const project = await newProject();
    const savedOne = await sentKeeping(`${echo.url}/saved`, { projectId: project.uid });
    const drafted = await record(project, { method: "GET", url: `${echo.url}/drafted` }, today(20));
    await record(project, { method: "GET", url: `${echo.url}/other` }, today(10));
    await openHistory(project);
    fireEvent.click(await waitFor(() => entryRow(`${echo.url}/drafted`)));
    await waitFor(() => screen.getByRole("note", { name: "Draft from history" }));
    await act(async () => {
      fireEvent.click(sendButton());
    });
    await waitFor(() => expect(screen.getByText("Status: 201 Created")).toBeInTheDocument());
    await settleViews();
    const key = `history:${drafted.id}`;
    expect(await kept(key)).toBe(true);

    host.clearEvents();
    await leave();
    const releases = () => host.sent().filter((call) => call.cmd === "release_response");
    await waitFor(() => expect(releases()).not.toEqual([]));
    await settleViews();
    expect(await kept(key)).toBe(false);
    expect(await kept(savedOne.id)).toBe(true);
    expect(releases()).toEqual([expect.objectContaining({ args: { key } })]);
  });
});

describe("a send from a draft that ends after the draft", () => {
  let held: HeldServer;
  beforeAll(async () => {
    held = await startHeldServer();
  });
  afterAll(() => held.close());

  it("lets its bytes go as it ends", async () => {
    const project = await newProject();
    const drafted = await record(project, { method: "GET", url: `${held.url}/slow` }, today(20));
    await record(project, { method: "GET", url: `${held.url}/other` }, today(10));
    await openHistory(project);
    fireEvent.click(await waitFor(() => screen.getByTitle(`${held.url}/slow`)));
    await waitFor(() => screen.getByRole("note", { name: "Draft from history" }));
    fireEvent.click(sendButton());
    const inFlight = await held.nextRequest();

    fireEvent.click(screen.getByTitle(`${held.url}/other`));
    await waitFor(() => expect(urlField()).toHaveValue(`${held.url}/other`));
    inFlight.answer(200, '{"late":true}');
    const key = `history:${drafted.id}`;
    await waitFor(() =>
      expect(host.sent().filter((call) => call.cmd === "release_response")).toContainEqual(
        expect.objectContaining({ args: { key } }),
      ),
    );
    await settleViews();
    await expect(host.call("response_bytes", { key })).rejects.toBe(
      "the response is no longer kept: send the request again",
    );
  });
});

describe("Save as request from a saved request's entry", () => {
  it("creates the request in the folder of the request it was sent from", async () => {
    const project = await newProject();
    const folder = await folderController.createFolder(project.uid, null);
    const origin = await requestController.createRequest(project.uid, "Origin", "GET", folder.id);
    await record(project, { method: "GET", url: "http://api.test/in-folder" }, today(5), {}, origin.id);
    await openHistory(project);
    fireEvent.click(await waitFor(() => screen.getByTitle("http://api.test/in-folder")));
    fireEvent.click(await waitFor(() => screen.getByRole("button", { name: "Save as request" })));
    const dialog = screen.getByRole("dialog", { name: "Save as Request" });
    expect(within(dialog).getByLabelText("Name")).toHaveValue("Origin");
    fireEvent.change(within(dialog).getByLabelText("Name"), { target: { value: "Copy in folder" } });
    await act(async () => {
      fireEvent.click(within(dialog).getByRole("button", { name: "Save" }));
    });
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    const [saved] = await sqlSelect(host, "SELECT collection_id, url FROM requests WHERE name = 'Copy in folder'");
    expect(saved).toEqual({ collection_id: folder.id, url: "http://api.test/in-folder" });
  });
});

describe("a saved request's earlier responses", () => {
  it("lists the request's own entries newest first; choosing one shows it with its time, Latest goes back", async () => {
    const saved = await savedRequest(host, { url: `${echo.url}/mine` });
    const project = saved.project;
    const content = { method: "GET", url: `${echo.url}/mine` };
    await record(
      project,
      content,
      today(300),
      { status: 500, status_text: "Internal Server Error", body: "older" },
      saved.id,
    );
    await record(project, content, today(200), { status: 200, body: "newer" }, saved.id);
    await record(project, { method: "GET", url: `${echo.url}/other` }, today(100), { status: 418 });
    await openEditor(saved);
    await act(async () => {
      fireEvent.click(sendButton());
    });
    await waitFor(() => expect(screen.getByText("Status: 201 Created")).toBeInTheDocument());
    await settleViews();

    fireEvent.click(screen.getByRole("button", { name: "History: earlier responses" }));
    const list = await waitFor(() => screen.getByRole("group", { name: "Earlier responses of this request" }));
    await waitFor(() => expect(within(list).getAllByRole("button")).toHaveLength(3));
    expect(
      within(list)
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual([
      expect.stringMatching(/201$/),
      `Sent Today at ${clock(today(200))}200`,
      `Sent Today at ${clock(today(300))}500`,
    ]);
    await act(async () => {
      fireEvent.click(within(list).getAllByRole("button")[2]);
    });
    const panel = screen.getByRole("region", { name: "Response" });
    await waitFor(() => expect(within(panel).getByText("Status: 500 Internal Server Error")).toBeInTheDocument());
    expect(panel).toHaveTextContent(`Sent Today at ${clock(today(300))}`);
    expect(panel).toHaveTextContent("older");
    fireEvent.click(within(panel).getByRole("button", { name: "Latest" }));
    expect(within(panel).getByText("Status: 201 Created")).toBeInTheDocument();
  });
});
