// Saving a request with its parts through the real host: params (switched-off ones too), headers,
// auth and form rows are written in one batch, come back when the workspace loads the project
// again, are written not at all when one statement fails, and the editor takes them again from
// the record whenever the store replaces it; a request whose parts are still coming gets no
// editor until they have.

import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { newId, requestStore, type RequestRecord } from "../../ui/core";
import { ProjectWorkspace } from "../../ui/screens/workspace/ProjectWorkspace";
import { captureConsoleErrors, type Toast } from "./support/core";
import { addRow, chooseIn, openSection, rowsOf, tabNames, toggleRow, typeInField } from "./support/editorSections";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { sqlExecute, sqlSelect } from "./support/sql";
import {
  chooseMethod,
  openEditor,
  savedRequest,
  typeUrl,
  urlField,
  type SavedRequest,
} from "./support/workspaceScreen";

let host: HostProcess;
let toasts: Toast[];

withScreenHost((started) => ({ host, toasts } = started));

const savedToast = { kind: "success", text: "Request saved" };

const save = async () => {
  fireEvent.click(screen.getByRole("button", { name: "Save Request" }));
  await waitFor(() => expect(toasts).toEqual([savedToast]));
  toasts.length = 0;
};

async function storedParts(saved: SavedRequest) {
  const rows = (table: string) =>
    sqlSelect(host, `SELECT key, value, is_active FROM ${table} WHERE request_id = $1 ORDER BY rowid`, [saved.id]);
  return {
    request: (await sqlSelect(host, "SELECT method, url FROM requests WHERE id = $1", [saved.id]))[0],
    body: (await sqlSelect(host, "SELECT body_type, raw_data FROM request_body WHERE request_id = $1", [saved.id]))[0],
    params: await rows("request_params"),
    headers: await rows("request_headers"),
    auth: await sqlSelect(host, "SELECT auth_type, auth_data FROM request_auth WHERE request_id = $1", [saved.id]),
  };
}

/** Fills every part on screen: a switched-off param, two headers (one off), bearer auth, a form. */
function fillEverything() {
  typeUrl("http://api.test/items?page=2&limit=10");
  openSection(/^Params/);
  toggleRow("Query params", 2);
  openSection("Headers");
  addRow("Headers", "X-Trace", "abc");
  addRow("Headers", "X-Off", "0");
  toggleRow("Headers", 2);
  openSection("Authorization");
  chooseIn("Auth type", "Bearer Token");
  typeInField("Token", "t0k3n");
  openSection("Body");
  fireEvent.click(screen.getByRole("radio", { name: "x-www-form-urlencoded" }));
  addRow("Form fields", "name", "Ada Lovelace");
}

describe("a full save", () => {
  it("writes every part in one batch and brings it all back when the project loads again", async () => {
    const saved = await savedRequest(host, {
      method: "POST",
      url: "http://api.test/old",
      body: '{"a":1}',
      bodyType: "json",
    });
    const view = await openEditor(saved);
    fillEverything();
    host.clearEvents();
    await save();

    // One command: the whole save is one transaction.
    expect(host.sent().map((c) => c.cmd)).toEqual(["plugin:sql|batch"]);
    expect(await storedParts(saved)).toEqual({
      request: { method: "POST", url: "http://api.test/items?page=2" },
      body: { body_type: "x-www-form-urlencoded", raw_data: '[{"key":"name","value":"Ada Lovelace","active":true}]' },
      params: [
        { key: "page", value: "2", is_active: 1 },
        { key: "limit", value: "10", is_active: 0 },
      ],
      headers: [
        { key: "X-Trace", value: "abc", is_active: 1 },
        { key: "X-Off", value: "0", is_active: 0 },
      ],
      auth: [{ auth_type: "bearer", auth_data: '{"token":"t0k3n"}' }],
    });

    // A fresh workspace loads the project from the database again.
    view.unmount();
    await openEditor(saved);
    expect(urlField()).toHaveValue("http://api.test/items?page=2");
    expect(tabNames()).toEqual(["Body", "Params (1)", "Authorization", "Headers (1)", "Settings"]);
    expect(screen.getByRole("radio", { name: "x-www-form-urlencoded" })).toBeChecked();
    expect(rowsOf("Form fields")).toEqual([[true, "name", "Ada Lovelace"]]);
    openSection(/^Params/);
    expect(rowsOf("Query params")).toEqual([
      [true, "page", "2"],
      [false, "limit", "10"],
    ]);
    openSection(/^Headers/);
    expect(rowsOf("Headers")).toEqual([
      [true, "X-Trace", "abc"],
      [false, "X-Off", "0"],
    ]);
    openSection("Authorization");
    expect(screen.getByRole("combobox", { name: "Auth type" })).toHaveTextContent("Bearer Token");
    expect(screen.getByLabelText("Token")).toHaveValue("t0k3n");
  });

  it.each([
    ["the auth table", "request_auth"],
    ["the params table", "request_params"],
  ])("writes nothing at all when a statement on %s fails", async (_case, table) => {
    const saved = await savedRequest(host, { url: "http://api.test/kept" });
    await openEditor(saved);
    fillEverything();
    const before = await storedParts(saved);
    const record = requestStore.getSnapshot().requestsByProject[saved.project.uid][0];
    await sqlExecute(host, `ALTER TABLE ${table} RENAME TO parts_away`);
    const errors = captureConsoleErrors();
    try {
      fireEvent.click(screen.getByRole("button", { name: "Save Request" }));
      await waitFor(() =>
        expect(errors).toHaveBeenCalledWith("Failed to save request:", expect.stringMatching(/no such table/)),
      );
    } finally {
      errors.mockRestore();
      await sqlExecute(host, `ALTER TABLE parts_away RENAME TO ${table}`);
    }
    expect(await storedParts(saved)).toEqual(before);
    expect(toasts).toEqual([]);
    expect(requestStore.getSnapshot().requestsByProject[saved.project.uid][0]).toBe(record);
    // The edits stay on screen.
    expect(urlField()).toHaveValue("http://api.test/items?page=2");
    expect(rowsOf("Form fields")).toEqual([[true, "name", "Ada Lovelace"]]);
  });
});

describe("taking the values from the record again", () => {
  it("a method change brings back the saved headers, params and auth over unsaved edits", async () => {
    const saved = await savedRequest(host, { url: "http://api.test/x?a=1" });
    await openEditor(saved);
    openSection("Headers");
    addRow("Headers", "X-Saved", "yes");
    openSection("Authorization");
    chooseIn("Auth type", "Basic Auth");
    typeInField("Username", "ada");
    await save();

    typeUrl("http://api.test/x?a=1&b=2");
    openSection(/^Headers/);
    addRow("Headers", "X-Unsaved", "no");
    openSection("Authorization");
    chooseIn("Auth type", "No Auth");
    const before = requestStore.getSnapshot().requestsByProject[saved.project.uid][0];
    chooseMethod("PUT");
    await waitFor(() => expect(requestStore.getSnapshot().requestsByProject[saved.project.uid][0]).not.toBe(before));

    expect(screen.getByRole("combobox", { name: "Auth type" })).toHaveTextContent("Basic Auth");
    expect(screen.getByLabelText("Username")).toHaveValue("ada");
    expect(urlField()).toHaveValue("http://api.test/x?a=1");
    expect(tabNames()).toEqual(["Body", "Params (1)", "Authorization", "Headers (1)", "Settings"]);
    openSection(/^Headers/);
    expect(rowsOf("Headers")).toEqual([[true, "X-Saved", "yes"]]);
  });
});

describe("a request whose parts are still coming", () => {
  it("opens its editor only once they have come, so that nothing shown or saved lacks them", async () => {
    const saved = await savedRequest(host, { name: "Coming", url: "http://api.test/x" });
    await sqlExecute(
      host,
      "INSERT INTO request_headers (id, request_id, key, value, is_active) VALUES ($1, $2, 'X-Kept', '1', 1)",
      [newId(), saved.id],
    );
    // The store holds the request as a project's first load puts it, before its parts.
    const [row] = await sqlSelect<RequestRecord>(host, "SELECT * FROM requests WHERE id = $1", [saved.id]);
    requestStore.setRequests(saved.project.uid, [{ ...row, partsPending: true }]);
    render(<ProjectWorkspace project={saved.project} />);
    fireEvent.click(screen.getByText("Coming").closest("button")!);
    expect(screen.queryByRole("textbox", { name: "Request URL" })).toBeNull();

    // The workspace's own load brings the parts; the editor then opens with them.
    await waitFor(() => expect(urlField()).toHaveValue("http://api.test/x"));
    openSection(/^Headers/);
    expect(rowsOf("Headers")).toEqual([[true, "X-Kept", "1"]]);
  });
});
