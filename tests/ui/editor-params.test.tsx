// The Params section kept in step with the URL in the real editor, both ways: the URL's query
// read into rows as it is typed, rows written back into the query (unchanged pairs as typed, new
// ones encoded as a form would), rows switched off kept in the table but out of the URL, and the
// URL that reaches a loopback server.

import { fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { withEchoServer, type EchoServer } from "./support/echoServer";
import { addRow, deleteRow, openSection, rowsOf, tabNames, toggleRow, typeIn } from "./support/editorSections";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { openEditor, savedRequest, sendButton, typeUrl, urlField } from "./support/workspaceScreen";

let host: HostProcess;
let echo: EchoServer;

withScreenHost((started) => ({ host } = started));
withEchoServer((server) => (echo = server));

const PARAMS = "Query params";

async function editorWithUrl(url: string) {
  await openEditor(await savedRequest(host, { url }));
  openSection(/^Params/);
}

describe("from the URL to the rows", () => {
  it.each([
    [
      "encoded pairs, a fragment",
      "http://a.test/p?q=two%20words&tag=x+y#top",
      [
        [true, "q", "two words"],
        [true, "tag", "x y"],
      ],
    ],
    [
      "repeated keys and empty values",
      "http://a.test/?k=1&k=2&flag&e=",
      [
        [true, "k", "1"],
        [true, "k", "2"],
        [true, "flag", ""],
        [true, "e", ""],
      ],
    ],
    ["no query", "http://a.test/path", []],
    ["a query of nothing", "http://a.test/?", []],
  ])("a saved URL with %s shows its pairs when the editor opens", async (_case, url, rows) => {
    await editorWithUrl(url);
    expect(rowsOf(PARAMS)).toEqual(rows);
    expect(tabNames()).toContain(rows.length ? `Params (${rows.length})` : "Params");
  });

  it("typing the URL replaces the rows it carries and keeps the ones switched off where they are", async () => {
    await editorWithUrl("http://a.test/?a=1&b=2");
    toggleRow(PARAMS, 1);
    expect(urlField()).toHaveValue("http://a.test/?b=2");
    typeUrl("http://a.test/?b=3&c=4");
    expect(rowsOf(PARAMS)).toEqual([
      [false, "a", "1"],
      [true, "b", "3"],
      [true, "c", "4"],
    ]);
    typeUrl("http://a.test/");
    expect(rowsOf(PARAMS)).toEqual([[false, "a", "1"]]);
    expect(tabNames()).toContain("Params");
  });
});

describe("from the rows to the URL", () => {
  it.each([
    ["adding a row", () => addRow(PARAMS, "new key", "a&b=c"), "http://a.test/p?keep=x%20y&new+key=a%26b%3Dc#f"],
    ["editing a value", () => typeIn(PARAMS, "Value 1", "é/?"), "http://a.test/p?keep=%C3%A9%2F%3F#f"],
    ["switching the row off", () => toggleRow(PARAMS, 1), "http://a.test/p#f"],
    ["deleting the row", () => deleteRow(PARAMS, 1), "http://a.test/p#f"],
  ])("%s rewrites only the query, keeping an unchanged pair as typed and the fragment", async (_case, edit, url) => {
    await editorWithUrl("http://a.test/p?keep=x%20y#f");
    edit();
    expect(urlField()).toHaveValue(url);
  });

  it("a row switched back on goes back into the URL, and the label counts it", async () => {
    await editorWithUrl("http://a.test/?a=1&b=2");
    toggleRow(PARAMS, 1);
    expect(tabNames()).toContain("Params (1)");
    toggleRow(PARAMS, 1);
    expect(urlField()).toHaveValue("http://a.test/?a=1&b=2");
    expect(tabNames()).toContain("Params (2)");
  });
});

describe("sending", () => {
  it("sends the URL with the rows switched on only, and the record keeps every row", async () => {
    await editorWithUrl(`${echo.url}/search?q=cats&page=2`);
    toggleRow(PARAMS, 2);
    addRow(PARAMS, "sort", "new first");
    fireEvent.click(sendButton());
    await waitFor(() => expect(echo.received).toHaveLength(1));
    expect(echo.received[0].url).toBe("/search?q=cats&sort=new+first");
    await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
    // The record that came back from the send shows the same rows again.
    expect(rowsOf(PARAMS)).toEqual([
      [true, "q", "cats"],
      [false, "page", "2"],
      [true, "sort", "new first"],
    ]);
    expect(screen.getByRole("tab", { name: "Params (2)" })).toHaveAttribute("aria-selected", "true");
  });
});
