// A JSON response large enough to stay in the host, against the real host and a loopback server:
// the send asks for it, the answer holds no body, and the pane draws the tree from the lines the
// host hands over, searches through the host, and fetches the text only for the filter and Copy.

import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { TREE_IN_HOST_BYTES } from "../../ui/core";
import { startBytesServer, type BytesServer } from "./support/bytesServer";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { openEditor, savedRequest, sendButton, typeUrl } from "./support/workspaceScreen";

let host: HostProcess;
let server: BytesServer;
withScreenHost((started) => ({ host } = started));
beforeAll(async () => {
  server = await startBytesServer();
  server.answer("/large", { headers: [["Content-Type", "application/json"]], body: Buffer.from(largeBody()) });
});
afterAll(() => server.close());

/**
 * Just past the size that stays in the host: orders with a non-ASCII name, one needle near the
 * end inside an object, and a key written with an escape.
 */
function largeBody(): string {
  const orders: unknown[] = [];
  let size = 0;
  for (let id = 0; size < TREE_IN_HOST_BYTES + 1024; id++) {
    const order = { id, customer: "Zoë Ångström", lines: [{ sku: `S-${id}`, qty: id % 7 }], note: "x".repeat(200) };
    size += JSON.stringify(order).length + 1;
    orders.push(order);
  }
  orders.push({ id: "last", deep: { "k\u00e9y": "the NEEDLE is here" } });
  return JSON.stringify({ count: orders.length, orders });
}

const pane = () => screen.getByRole("region", { name: "Response" });
const rows = () => Array.from(pane().querySelectorAll<HTMLElement>("[data-tree-line]")).map((row) => row.textContent);
const pressCtrlF = () => fireEvent.keyDown(document.body, { key: "f", ctrlKey: true });
const countText = () => within(screen.getByRole("search")).getByRole("status").textContent;

async function sendLarge() {
  const saved = await savedRequest(host);
  await openEditor(saved);
  typeUrl(`${server.url}/large`);
  host.clearEvents();
  fireEvent.click(sendButton());
  await waitFor(() => expect(screen.getByText(/^Status: 200/)).toBeInTheDocument(), { timeout: 20_000 });
  return saved;
}

describe("a JSON body that stays in the host", () => {
  it("is asked for, answered without its text, and drawn from the host's lines", async () => {
    const saved = await sendLarge();
    const send = host.sent().find((call) => call.cmd === "make_http_request");
    expect(send?.args).toMatchObject({ keepAs: saved.id, treeAbove: TREE_IN_HOST_BYTES });
    await waitFor(() =>
      expect(rows().slice(0, 5)).toEqual([
        "{",
        expect.stringMatching(/^"count": \d+,$/),
        '"orders": [',
        "{",
        '"id": 0,',
      ]),
    );
    expect(rows().join("\n")).toContain('"Zoë Ångström"');
    expect(host.sent().some((call) => call.cmd === "response_tree_lines")).toBe(true);
    expect(host.sent().some((call) => call.cmd === "response_text")).toBe(false);

    // Collapsing the orders array leaves its header and the root's closing line.
    const ordersRow = Array.from(pane().querySelectorAll<HTMLElement>("[data-tree-line]")).find((row) =>
      row.textContent?.startsWith('"orders"'),
    )!;
    fireEvent.click(within(ordersRow).getByRole("button"));
    await waitFor(() =>
      expect(rows()).toEqual([
        "{",
        expect.stringMatching(/^"count"/),
        expect.stringMatching(/^"orders": \[Array\(\d+\)\]$/),
        "}",
      ]),
    );
  });

  it("searches in the host and opens the collapsed containers around the match", async () => {
    await sendLarge();
    await waitFor(() => expect(rows().length).toBeGreaterThan(3));
    const ordersRow = Array.from(pane().querySelectorAll<HTMLElement>("[data-tree-line]")).find((row) =>
      row.textContent?.startsWith('"orders"'),
    )!;
    fireEvent.click(within(ordersRow).getByRole("button"));
    await waitFor(() => expect(rows()).toHaveLength(4));
    pressCtrlF();
    fireEvent.change(screen.getByRole("textbox", { name: "Search response" }), { target: { value: "needle" } });
    await waitFor(() => expect(countText()).toBe("1 of 1"), { timeout: 10_000 });
    await waitFor(() => {
      const mark = document.querySelector("mark[data-current-match]");
      expect(mark?.textContent).toBe("NEEDLE");
      expect(mark?.closest("[data-tree-line]")?.textContent).toBe('"kéy": "the NEEDLE is here"');
    });
    expect(host.sent().some((call) => call.cmd === "response_search")).toBe(true);
    expect(host.sent().some((call) => call.cmd === "response_text")).toBe(false);
  });

  it("hands the text over for the filter, whose result shows as a tree", async () => {
    await sendLarge();
    await waitFor(() => expect(rows().length).toBeGreaterThan(3));
    fireEvent.change(screen.getByRole("textbox", { name: "Filter (JSONPath)" }), {
      target: { value: "$.orders[0].customer" },
    });
    await waitFor(() => expect(rows()).toEqual(["[", '"Zoë Ångström"', "]"]), { timeout: 20_000 });
    expect(host.sent().some((call) => call.cmd === "response_text")).toBe(true);
  });

  it("says so when the host no longer keeps the body", async () => {
    const saved = await sendLarge();
    await waitFor(() => expect(rows().length).toBeGreaterThan(3));
    await host.call("release_response", { key: saved.id });
    pressCtrlF();
    fireEvent.change(screen.getByRole("textbox", { name: "Search response" }), { target: { value: "needle" } });
    await waitFor(() => expect(countText()).toMatch(/^The search failed: .+/), { timeout: 10_000 });
  });
});
