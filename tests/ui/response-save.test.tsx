// "Save response" against the real host and a loopback server: the kept bytes go to the file the
// dialog names, exactly as received, under a name taken from the response; a cancelled dialog
// says nothing, a failure says the host's reason; a response shown from the history saves its
// text, or says why it cannot.

import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { HttpResponse, RequestRecord } from "../../ui/core";
import { ResponsePanel } from "../../ui/screens/response";
import { NOT_KEPT_TEXT, SAVE_FAILED_TEXT, TEXT_ONLY_TEXT } from "../../ui/screens/response/useSaveResponse";
import { startBytesServer, type BytesServer } from "./support/bytesServer";
import { captureConsoleErrors, type Toast } from "./support/core";
import type { HostProcess } from "./support/hostProcess";
import { sentKeeping } from "./support/keptResponses";
import { withScreenHost } from "./support/screenHost";

let host: HostProcess;
let toasts: Toast[];
let server: BytesServer;
let dir: string;
withScreenHost((started) => ({ host, toasts } = started));
beforeAll(async () => {
  server = await startBytesServer();
  dir = mkdtempSync(path.join(tmpdir(), "ostrelan-save-"));
});
afterAll(async () => {
  await server.close();
  rmSync(dir, { recursive: true, force: true });
});
afterEach(cleanup);

/** Draws the panel and lets what it sets off on its own (the time's popover placement) settle. */
async function show(props: Parameters<typeof ResponsePanel>[0]) {
  render(<ResponsePanel {...props} />);
  await act(() => host.settled());
}

const saveButton = () => screen.getByRole("button", { name: "Save response" });

async function press(button: HTMLElement) {
  await act(async () => {
    fireEvent.click(button);
  });
  await act(() => host.settled());
}

describe("a kept response", () => {
  // Bytes that are no valid UTF-8 at all, so that any trip through text would change them.
  const BYTES = Buffer.from([0xff, 0x00, 0xfe, 0x80, 0x0a, 0x0d, 0xc3, 0x28, 0x7f, 0x01]);

  it.each([
    [
      "the server's name",
      "/dl/1",
      [["Content-Disposition", "attachment; filename*=UTF-8''r%C3%A9sum%C3%A9.pdf"]],
      "résumé.pdf",
    ],
    ["the URL's last segment", "/files/export.tar.gz?v=2", [["Content-Type", "application/gzip"]], "export.tar.gz"],
    ["the URL with the type's extension", "/avatar", [["Content-Type", "image/png"]], "avatar.png"],
    [
      "the server's name, reduced",
      "/dl/2",
      [["Content-Disposition", 'attachment; filename="../../.profile"']],
      "profile",
    ],
  ] as const)("writes the bytes as received, suggesting %s", async (_case, urlPath, headers, suggested) => {
    server.answer(urlPath, { headers, body: BYTES });
    const request = await sentKeeping(`${server.url}${urlPath}`);
    await show({ request: request, isLoading: false });
    const target = path.join(dir, `${suggested}-${Date.now()}`);
    await host.answerFileDialog([target]);
    host.clearEvents();
    await press(saveButton());
    expect(host.sent().filter((c) => c.cmd === "plugin:files|save_response")).toEqual([
      { cmd: "plugin:files|save_response", args: { key: request.id, suggested_name: suggested } },
    ]);
    expect(readFileSync(target).equals(BYTES)).toBe(true);
    expect(toasts).toEqual([{ kind: "success", text: `Saved to ${target}` }]);
  });

  it("says nothing when the dialog is cancelled", async () => {
    server.answer("/cancelled", { headers: [], body: BYTES });
    await show({ request: await sentKeeping(`${server.url}/cancelled`), isLoading: false });
    await host.answerFileDialog(null);
    await press(saveButton());
    expect(toasts).toEqual([]);
  });

  it("says why, in the host's words, when the bytes are no longer kept", async () => {
    server.answer("/released", { headers: [], body: BYTES });
    const request = await sentKeeping(`${server.url}/released`);
    await host.call("release_response", { key: request.id });
    await show({ request: request, isLoading: false });
    const errors = captureConsoleErrors();
    await press(saveButton());
    expect(toasts).toEqual([
      {
        kind: "error",
        text: SAVE_FAILED_TEXT,
        detail: "The response is no longer kept: send the request again to save it.",
      },
    ]);
    expect(errors).toHaveBeenCalledWith("Failed to save the response:", expect.anything());
  });

  it("the binary notice's button saves the same bytes", async () => {
    server.answer("/octets", { headers: [["Content-Type", "application/octet-stream"]], body: BYTES });
    await show({ request: await sentKeeping(`${server.url}/octets`), isLoading: false });
    const target = path.join(dir, "octets.bin");
    await host.answerFileDialog([target]);
    await press(screen.getByRole("button", { name: "Save to file" }));
    expect(readFileSync(target).equals(BYTES)).toBe(true);
  });
});

describe("a response from the history", () => {
  const request: RequestRecord = {
    id: "r1",
    collection_id: null,
    project_id: "p1",
    name: "Users",
    method: "GET",
    url: "http://127.0.0.1/users",
  };
  const recorded = (response: Partial<HttpResponse>) => ({
    sentLabel: "Sent 17 December 2026, 14:05:09",
    note: null,
    response: { status: 200, status_text: "OK", headers: {}, body: "", time_ms: 5, ...response },
  });

  it("saves its text, under a name from its URL and type", async () => {
    const body = '{"name":"Zoë"}';
    await show({
      request,
      isLoading: false,
      recorded: recorded({ body, headers: { "content-type": "application/json" } }),
    });
    // Its size is that of its text as UTF-8: "ë" takes two bytes.
    expect(screen.getByText("Size: 15 B")).toBeInTheDocument();
    const target = path.join(dir, "from-history.json");
    await host.answerFileDialog([target]);
    host.clearEvents();
    await press(saveButton());
    expect(host.sent().find((c) => c.cmd === "plugin:files|save_export")?.args).toEqual({
      suggested_name: "users.json",
      text: body,
    });
    expect(readFileSync(target, "utf8")).toBe(body);
    expect(toasts).toEqual([{ kind: "success", text: `Saved to ${target}` }]);
  });

  it.each([
    ["a binary body, kept only as text", "\uFFFD\uFFFDPNG\uFFFD\uFFFD\u0000\u0000", TEXT_ONLY_TEXT],
    ["a body the history did not keep", "", NOT_KEPT_TEXT],
  ])("cannot save %s, and says why", async (_case, body, reason) => {
    await show({ request, isLoading: false, recorded: recorded({ body }) });
    await waitFor(() => expect(saveButton()).toBeDisabled());
    expect(saveButton()).toHaveAttribute("title", reason);
  });
});
