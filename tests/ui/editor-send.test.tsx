// Sending from the request editor against the real host and loopback servers: what does not
// send, the in-flight state, Ctrl+Enter, a failed send's toast, values taken from the record
// once the send lands, and Cancel of a send that never gets an answer.

import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { requestStore } from "../../ui/core";
import { captureConsoleErrors, type Toast } from "./support/core";
import { closedPort } from "./support/echoServer";
import { startHeldServer, type HeldServer } from "./support/heldServer";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import {
  cancelButton,
  openEditor,
  savedRequest,
  sendButton,
  typeUrl,
  urlField,
  type SavedRequest,
} from "./support/workspaceScreen";
import { editorText, preloadCodeEditor, typeInEditor } from "./support/codeEditor";

let host: HostProcess;
let toasts: Toast[];
let server: HeldServer;

withScreenHost((started) => ({ host, toasts } = started));
// The body editors draw in their first render once their module is in.
beforeAll(preloadCodeEditor);
beforeAll(async () => {
  server = await startHeldServer();
});
afterAll(() => server.close());

const sends = () => host.sent().filter((c) => c.cmd === "make_http_request");
const recordOf = (saved: SavedRequest) =>
  requestStore.getSnapshot().requestsByProject[saved.project.uid].find((r) => r.id === saved.id);

async function editorFor(fields: Parameters<typeof savedRequest>[1] = {}) {
  const saved = await savedRequest(host, fields);
  await openEditor(saved);
  host.clearEvents();
  return saved;
}

describe("what does not send", () => {
  it("Send with an empty URL does nothing at all", async () => {
    await editorFor();
    await act(async () => {
      fireEvent.click(sendButton());
    });
    expect(sendButton()).toHaveTextContent(/^Send$/);
    expect(sendButton()).toBeEnabled();
    expect(host.sent()).toEqual([]);
    expect(toasts).toEqual([]);
  });

  it.each([
    ["Enter", {}],
    ["Shift+Enter", { shiftKey: true }],
  ])("%s in the URL field does not send", async (_case, modifiers) => {
    await editorFor();
    typeUrl(`${server.url}/enter`);
    await act(async () => {
      fireEvent.keyDown(urlField(), { key: "Enter", ...modifiers });
    });
    expect(sendButton()).toHaveTextContent(/^Send$/);
    expect(host.sent()).toEqual([]);
  });
});

describe("a send in flight", () => {
  it("reads Sending..., cannot be pressed, shows Processing..., and ends with the response", async () => {
    const saved = await editorFor({ method: "PUT" });
    typeUrl(`${server.url}/slow`);
    fireEvent.click(sendButton());
    const held = await server.nextRequest();

    expect(sendButton()).toHaveTextContent("Sending...");
    expect(sendButton()).toBeDisabled();
    expect(screen.getByText("Processing...")).toBeInTheDocument();
    expect(cancelButton()).toBeEnabled();
    fireEvent.click(sendButton());
    expect(sends()).toHaveLength(1);
    expect(sends()[0].args).toMatchObject({ method: "PUT", url: `${server.url}/slow`, headers: {}, body: null });

    held.answer(200, '{"ok":true}');
    await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
    expect(sendButton()).toBeEnabled();
    expect(cancelButton()).toBeNull();
    expect(screen.queryByText("Processing...")).toBeNull();
    expect(recordOf(saved)?.response).toMatchObject({ status: 200, body: '{"ok":true}' });
    expect(toasts).toEqual([]);
  });

  it.each([
    ["Ctrl", { ctrlKey: true }],
    ["Meta", { metaKey: true }],
  ])("%s+Enter sends from the URL field, and not twice while in flight", async (_case, modifier) => {
    await editorFor();
    typeUrl(`${server.url}/keyboard`);
    fireEvent.keyDown(urlField(), { key: "Enter", ...modifier });
    const held = await server.nextRequest();
    expect(sendButton()).toHaveTextContent("Sending...");
    fireEvent.keyDown(urlField(), { key: "Enter", ...modifier });
    expect(sends()).toHaveLength(1);
    held.answer(204, "");
    await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
  });

  it("Ctrl+Enter also sends from the section tabs", async () => {
    await editorFor();
    typeUrl(`${server.url}/tabs`);
    fireEvent.keyDown(screen.getByRole("tab", { name: "Headers" }), { key: "Enter", ctrlKey: true });
    (await server.nextRequest()).answer(200, "{}");
    await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
    expect(sends().map((c) => c.args.url)).toEqual([`${server.url}/tabs`]);
  });

  it("sends the local body text whatever the body type; Ctrl+Enter in the JSON editor adds no line break", async () => {
    await editorFor({ url: `${server.url}/body`, method: "POST", body: '{"a":1}', bodyType: "json" });
    typeInEditor("JSON body", '{"a":2}');
    fireEvent.keyDown(screen.getByRole("textbox", { name: "JSON body" }), { key: "Enter", ctrlKey: true });
    const first = await server.nextRequest();
    expect(editorText("JSON body")).toBe('{"a":2}');
    first.answer(200, "{}");
    await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));

    fireEvent.click(screen.getByRole("radio", { name: "None" }));
    fireEvent.click(sendButton());
    (await server.nextRequest()).answer(200, "{}");
    await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
    expect(sends().map((c) => [c.args.body, c.args.method])).toEqual([
      ['{"a":2}', "POST"],
      ['{"a":2}', "POST"],
    ]);
  });

  it("once the response lands, the editor shows the values that were sent", async () => {
    const saved = await editorFor({ url: "http://saved.test/" });
    typeUrl(`${server.url}/sent`);
    fireEvent.click(sendButton());
    const held = await server.nextRequest();
    typeUrl(`${server.url}/typed-meanwhile`);
    held.answer(200, "[]");
    await waitFor(() => expect(urlField()).toHaveValue(`${server.url}/sent`));
    expect(recordOf(saved)).toMatchObject({ url: `${server.url}/sent`, response: { status: 200 } });
  });
});

it("a failed send logs, shows its toast with the host's reason, and keeps the local edits and the earlier response", async () => {
  const saved = await editorFor();
  typeUrl(`${server.url}/first`);
  fireEvent.click(sendButton());
  (await server.nextRequest()).answer(200, '"earlier"');
  await waitFor(() => expect(recordOf(saved)?.response?.body).toBe('"earlier"'));

  const port = await closedPort();
  const url = `http://127.0.0.1:${port}/down`;
  typeUrl(url);
  const errors = captureConsoleErrors();
  try {
    fireEvent.click(sendButton());
    const failure = `error sending request for url (${url}): connection refused`;
    // The host's message stands under the title, so the user sees why without a terminal.
    await waitFor(() => expect(toasts).toEqual([{ kind: "error", text: "Error sending request", detail: failure }]));
    expect(errors.mock.calls).toEqual([
      ["Failed to execute request:", failure],
      ["Error sending request:", failure],
    ]);
  } finally {
    errors.mockRestore();
  }
  await waitFor(() => expect(sendButton()).toBeEnabled());
  expect(urlField()).toHaveValue(url);
  expect(recordOf(saved)?.response?.body).toBe('"earlier"');
});

describe("Cancel", () => {
  it("ends a send that never gets an answer, with no toast and nothing logged", async () => {
    const saved = await editorFor();
    const before = recordOf(saved);
    typeUrl(`${server.url}/never`);
    fireEvent.click(sendButton());
    await server.nextRequest();
    const errors = captureConsoleErrors();
    try {
      fireEvent.click(cancelButton()!);
      expect(cancelButton()).toBeDisabled();
      await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
      expect(cancelButton()).toBeNull();
      expect(errors).not.toHaveBeenCalled();
    } finally {
      errors.mockRestore();
    }
    expect(toasts).toEqual([]);

    // The cancel names exactly the send in flight; the send itself fails with the host's text.
    const [send] = sends();
    const requestId = send.args.requestId;
    expect(requestId).toEqual(expect.any(String));
    expect(host.sent().filter((c) => c.cmd === "cancel_http_request")).toEqual([
      { cmd: "cancel_http_request", args: { requestId } },
    ]);
    expect(host.events.find((e) => e.kind === "answered" && e.cmd === "make_http_request")).toEqual({
      kind: "answered",
      cmd: "make_http_request",
      ok: false,
      value: `request cancelled for url (${server.url}/never)`,
    });
    expect(recordOf(saved)).toBe(before);
    expect(urlField()).toHaveValue(`${server.url}/never`);
  });

  it("each send carries a fresh request id", async () => {
    await editorFor();
    typeUrl(`${server.url}/ids`);
    for (let i = 0; i < 2; i++) {
      fireEvent.click(sendButton());
      (await server.nextRequest()).answer(200, "{}");
      await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
    }
    const ids = sends().map((c) => c.args.requestId);
    expect(ids).toEqual([expect.any(String), expect.any(String)]);
    expect(ids[0]).not.toBe(ids[1]);
  });
});
