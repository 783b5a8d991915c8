// Saving and the method change in the request editor against the real host: Ctrl/Meta+S from
// anywhere in the window and only with the lower-case key, the save button, a failed save, and
// the method written at once, which takes the record's other values back.

import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { beforeAll, describe, expect, it } from "vitest";
import { requestStore } from "../../ui/core";
import { captureConsoleErrors, type Toast } from "./support/core";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { sqlExecute, sqlSelect } from "./support/sql";
import {
  chooseMethod,
  methodButton,
  openEditor,
  savedRequest,
  typeUrl,
  urlField,
  type SavedRequest,
} from "./support/workspaceScreen";
import { preloadCodeEditor, typeInEditor } from "./support/codeEditor";

let host: HostProcess;
let toasts: Toast[];

withScreenHost((started) => ({ host, toasts } = started));
// The body editors draw in their first render once their module is in.
beforeAll(preloadCodeEditor);

const SAVED = { url: "http://saved.test/a", method: "GET", body: '{"a":1}', bodyType: "json" };

async function editorFor() {
  const saved = await savedRequest(host, SAVED);
  await openEditor(saved);
  host.clearEvents();
  return saved;
}

async function stored(saved: SavedRequest) {
  const [row] = await sqlSelect(
    host,
    "SELECT r.method, r.url, b.body_type, b.raw_data FROM requests r JOIN request_body b ON b.request_id = r.id WHERE r.id = $1",
    [saved.id],
  );
  return row;
}

const recordOf = (saved: SavedRequest) =>
  requestStore.getSnapshot().requestsByProject[saved.project.uid].find((r) => r.id === saved.id);

const savedToast = { kind: "success", text: "Request saved" };

describe("the keyboard save", () => {
  it.each([
    ["Ctrl+S in the URL field", () => urlField(), { key: "s", ctrlKey: true }],
    ["Meta+S in the URL field", () => urlField(), { key: "s", metaKey: true }],
    ["Ctrl+S on a section tab", () => screen.getByRole("tab", { name: "Params" }), { key: "s", ctrlKey: true }],
    ["Ctrl+S with nothing focused", () => document.body, { key: "s", ctrlKey: true }],
    ["Ctrl+S in the sidebar's filter", () => screen.getByPlaceholderText("Filter..."), { key: "s", ctrlKey: true }],
    [
      "Ctrl+S in the JSON editor",
      () => screen.getByRole("textbox", { name: "JSON body" }),
      { key: "s", ctrlKey: true },
    ],
  ])("%s saves the local values and says so", async (_case, target, keys) => {
    const saved = await editorFor();
    typeUrl("http://edited.test/b");
    let notPrevented = true;
    await act(async () => {
      notPrevented = fireEvent.keyDown(target(), keys);
    });
    expect(notPrevented).toBe(false);
    await waitFor(() => expect(toasts).toEqual([savedToast]));
    expect(await stored(saved)).toEqual({
      method: "GET",
      url: "http://edited.test/b",
      body_type: "json",
      raw_data: '{"a":1}',
    });
    expect(recordOf(saved)).toMatchObject({ url: "http://edited.test/b", body: '{"a":1}', body_type: "json" });
  });

  it.each([
    ["Ctrl+Shift+S", { key: "S", ctrlKey: true, shiftKey: true }],
    ["S alone", { key: "s" }],
    ["Ctrl+S with Caps Lock", { key: "S", ctrlKey: true }],
    ["Alt+S", { key: "s", altKey: true }],
  ])("%s does not save", async (_case, keys) => {
    const saved = await editorFor();
    typeUrl("http://not-saved.test/");
    let notPrevented = false;
    await act(async () => {
      notPrevented = fireEvent.keyDown(urlField(), keys);
    });
    expect(notPrevented).toBe(true);
    // A real save afterwards is the only one the host sees.
    typeUrl("http://saved-after.test/");
    fireEvent.click(screen.getByRole("button", { name: "Save Request" }));
    await waitFor(() => expect(toasts).toEqual([savedToast]));
    const saves = host.sent().filter((c) => c.cmd === "plugin:sql|batch");
    expect(saves).toHaveLength(1);
    expect((saves[0].args.statements as unknown[])[0]).toEqual({
      query: "UPDATE requests SET method = $1, url = $2 WHERE id = $3",
      values: ["GET", "http://saved-after.test/", saved.id],
    });
  });

  it("stops listening when the editor goes away", async () => {
    const saved = await savedRequest(host, SAVED);
    const view = await openEditor(saved);
    expect(fireEvent.keyDown(window, { key: "s", ctrlKey: true })).toBe(false);
    await waitFor(() => expect(toasts).toEqual([savedToast]));
    view.unmount();
    expect(fireEvent.keyDown(window, { key: "s", ctrlKey: true })).toBe(true);
  });
});

describe("the save button", () => {
  it("has its name and tooltip, saves, and says so", async () => {
    const saved = await editorFor();
    const button = screen.getByRole("button", { name: "Save Request" });
    expect(button).toHaveAttribute("title", "Save Request");
    typeUrl("");
    fireEvent.click(button);
    await waitFor(() => expect(toasts).toEqual([savedToast]));
    expect(await stored(saved)).toEqual({ method: "GET", url: "", body_type: "json", raw_data: '{"a":1}' });
  });

  it("writes the edited body and body type, and the body is kept whatever the type", async () => {
    const saved = await editorFor();
    typeInEditor("JSON body", '{"b":2}');
    fireEvent.click(screen.getByRole("radio", { name: "None" }));
    fireEvent.click(screen.getByRole("button", { name: "Save Request" }));
    await waitFor(() => expect(toasts).toEqual([savedToast]));
    expect(await stored(saved)).toEqual({ method: "GET", url: SAVED.url, body_type: "none", raw_data: '{"b":2}' });
  });

  it("a failed save shows no toast, and the edits and the record stay", async () => {
    const saved = await editorFor();
    const before = recordOf(saved);
    typeUrl("http://unsaved.test/");
    await sqlExecute(host, "ALTER TABLE requests RENAME TO requests_away");
    const errors = captureConsoleErrors();
    try {
      fireEvent.click(screen.getByRole("button", { name: "Save Request" }));
      await waitFor(() =>
        expect(errors).toHaveBeenCalledWith("Failed to save request:", expect.stringMatching(/no such table/)),
      );
    } finally {
      errors.mockRestore();
      await sqlExecute(host, "ALTER TABLE requests_away RENAME TO requests");
    }
    expect(toasts).toEqual([]);
    expect(urlField()).toHaveValue("http://unsaved.test/");
    expect(recordOf(saved)).toBe(before);
  });
});

describe("the method picker", () => {
  it("is 120 px wide at least and lists the seven methods in their colours", async () => {
    await editorFor();
    expect(methodButton().parentElement).toHaveClass("min-w-[120px]", "w-32");
    fireEvent.click(methodButton());
    const options = within(screen.getByRole("listbox")).getAllByRole("option");
    // Each method keeps its hue; the shade differs between the themes.
    const colours = (o: HTMLElement) => [
      o.textContent,
      o.className.match(/(?<!:)text-\w+-\d+/)?.[0],
      o.className.match(/dark:text-\w+-\d+/)?.[0],
    ];
    expect(options.map(colours)).toEqual([
      ["GET", "text-green-800", "dark:text-green-400"],
      ["POST", "text-blue-700", "dark:text-blue-400"],
      ["PUT", "text-orange-800", "dark:text-orange-400"],
      ["DELETE", "text-red-700", "dark:text-red-300"],
      ["PATCH", "text-purple-700", "dark:text-purple-300"],
      ["HEAD", "text-gray-600", "dark:text-gray-300"],
      ["OPTIONS", "text-gray-700", "dark:text-gray-400"],
    ]);
  });

  it.each([
    ["another method", "PATCH"],
    ["the method already chosen", "GET"],
  ])("choosing %s writes it at once and takes the saved URL back", async (_case, method) => {
    const saved = await editorFor();
    typeUrl("http://unsaved.test/");
    const before = recordOf(saved);
    chooseMethod(method);
    expect(methodButton()).toHaveTextContent(method);
    // The store hands over a new record once the write has landed, even for the same method.
    await waitFor(() => expect(recordOf(saved)).not.toBe(before));
    expect(recordOf(saved)?.method).toBe(method);
    expect(host.sent().filter((c) => c.cmd !== "plugin:sql|load")).toEqual([
      {
        cmd: "plugin:sql|execute",
        args: {
          db: "sqlite:ostrelan.db",
          query: "UPDATE requests SET method = $1 WHERE id = $2",
          values: [method, saved.id],
        },
      },
    ]);
    expect(await stored(saved)).toEqual({ method, url: SAVED.url, body_type: "json", raw_data: '{"a":1}' });
    expect(urlField()).toHaveValue(SAVED.url);
    expect(methodButton()).toHaveTextContent(method);
    expect(toasts).toEqual([]);
  });

  it("a failed method change keeps the new method and the other edits", async () => {
    const saved = await editorFor();
    typeUrl("http://kept.test/");
    await sqlExecute(host, "ALTER TABLE requests RENAME TO requests_away");
    const errors = captureConsoleErrors();
    try {
      chooseMethod("DELETE");
      await waitFor(() =>
        expect(errors).toHaveBeenCalledWith("Failed to update request method:", expect.stringMatching(/no such table/)),
      );
    } finally {
      errors.mockRestore();
      await sqlExecute(host, "ALTER TABLE requests_away RENAME TO requests");
    }
    expect(methodButton()).toHaveTextContent("DELETE");
    expect(urlField()).toHaveValue("http://kept.test/");
    expect(recordOf(saved)?.method).toBe("GET");

    // The save that follows writes the method shown.
    fireEvent.click(screen.getByRole("button", { name: "Save Request" }));
    await waitFor(() => expect(toasts).toEqual([savedToast]));
    expect(await stored(saved)).toMatchObject({ method: "DELETE", url: "http://kept.test/" });
  });
});
