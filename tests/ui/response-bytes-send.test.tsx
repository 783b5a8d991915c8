// What a send from the editor brings for the response's bytes, against the real host and a
// loopback server: it asks the host to keep the raw body under the request's id and to list the
// headers as they came; the pane shows how much of a body has come while it arrives, and stops
// asking once the send ends; the headers view lists every header in order, repeats and all.

import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startBytesServer, type BytesServer } from "./support/bytesServer";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { openEditor, savedRequest, sendButton, typeUrl } from "./support/workspaceScreen";

let host: HostProcess;
let server: BytesServer;
withScreenHost((started) => ({ host } = started));
beforeAll(async () => {
  server = await startBytesServer();
});
afterAll(() => server.close());

const pane = () => screen.getByRole("region", { name: "Response" });
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const calls = (cmd: string) => host.sent().filter((c) => c.cmd === cmd);

async function editorAt(urlPath: string) {
  const saved = await savedRequest(host);
  await openEditor(saved);
  typeUrl(`${server.url}${urlPath}`);
  host.clearEvents();
  return saved;
}

describe("a send from the editor", () => {
  it("keeps the raw body under the request's id and lists every header as it came", async () => {
    server.answer("/cookies", {
      headers: [
        ["Set-Cookie", "a=1"],
        ["X-Trace", "t"],
        ["Set-Cookie", "b=2"],
        ["set-cookie", "c=3"],
      ],
      body: Buffer.from('{"name":"Zoë"}'),
    });
    const saved = await editorAt("/cookies");
    fireEvent.click(sendButton());
    await waitFor(() => expect(screen.getByText(/^Status: 200/)).toBeInTheDocument());
    expect(calls("make_http_request")[0].args).toMatchObject({ keepAs: saved.id, headerList: true });
    // The size is the bytes as received: "ë" is two of them.
    expect(screen.getByText("Size: 15 B")).toBeInTheDocument();

    fireEvent.click(screen.getByRole("button", { name: "Headers" }));
    const rows = within(pane())
      .getAllByRole("term")
      .map((term) => [term.textContent, term.nextElementSibling?.textContent]);
    expect(rows.slice(0, 4)).toEqual([
      ["Set-Cookie", "a=1"],
      ["X-Trace", "t"],
      ["Set-Cookie", "b=2"],
      ["set-cookie", "c=3"],
    ]);
  });
});

describe("progress while the body arrives", () => {
  const FIRST = Buffer.alloc(64 * 1024, 0x61);
  const REST = Buffer.alloc(136 * 1024, 0x62);
  const RATE = String.raw`\d+(\.\d)? (B|KB|MB|GB)/s`;

  it.each([
    ["of a known length", [["Content-Length", String(FIRST.length + REST.length)]], "/known", " of 200.0 KB"],
    ["of an unknown length", [], "/unknown", ""],
  ] as const)(
    "shows what has come of a body %s, then the body, and stops asking",
    async (_case, headers, urlPath, total) => {
      const trickle = server.trickle(urlPath, [["Content-Type", "text/plain"], ...headers], FIRST, REST);
      await editorAt(urlPath);
      fireEvent.click(sendButton());
      const arriving = await trickle;
      const expected = new RegExp(`^Received 64\\.0 KB${total} · ${RATE}$`);
      await waitFor(() => expect(within(pane()).getByText(expected)).toBeInTheDocument(), { timeout: 5000 });
      expect(calls("http_progress")[0].args).toEqual({ requestId: calls("make_http_request")[0].args.requestId });

      arriving.finish();
      await waitFor(() => expect(screen.getByText(/^Status: 200/)).toBeInTheDocument());
      expect(screen.getByText("Size: 200.0 KB")).toBeInTheDocument();
      host.clearEvents();
      await act(() => pause(600));
      expect(calls("http_progress")).toEqual([]);
    },
  );
});
