// cURL in and out of the real editor: a curl command pasted into the URL field fills the request
// (locally, until Save) instead of being pasted, says what it ignored, and sends as it should;
// other text pastes as usual. "Copy as cURL" puts the on-screen request, unsaved edits included,
// on the clipboard, and says so, or says that the clipboard refused.

import { fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { parseCurl } from "../../ui/core";
import { captureConsoleErrors, type Toast } from "./support/core";
import { withEchoServer, type EchoServer } from "./support/echoServer";
import { addRow, chooseIn, openSection, rowsOf, tabNames, typeIn, typeInField } from "./support/editorSections";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { sqlSelect } from "./support/sql";
import { methodButton, openEditor, savedRequest, sendButton, typeUrl, urlField } from "./support/workspaceScreen";
import { editorText, preloadCodeEditor, typeInEditor } from "./support/codeEditor";

let host: HostProcess;
let toasts: Toast[];
let echo: EchoServer;

withScreenHost((started) => ({ host, toasts } = started));
// The body editors draw in their first render once their module is in.
beforeAll(preloadCodeEditor);
withEchoServer((server) => (echo = server));
afterEach(() => {
  Reflect.deleteProperty(navigator, "clipboard");
});

/** Pastes text into the URL field; says whether the field was left to paste it itself. */
function paste(text: string): boolean {
  return fireEvent.paste(urlField(), {
    clipboardData: { getData: (type: string) => (type === "text/plain" ? text : "") },
  });
}

async function editorFor(
  fields: Parameters<typeof savedRequest>[1] = { url: "http://old.test/", body: "old", bodyType: "raw" },
) {
  const saved = await savedRequest(host, fields);
  await openEditor(saved);
  host.clearEvents();
  return saved;
}

describe("pasting a curl command into the URL field", () => {
  const COMMAND = `curl -X PUT 'http://api.test/users/7?fields=name&lang=fr' \\
  -H 'Accept: application/json' \\
  -H "Content-Type: application/json" \\
  -u ada:s3cret \\
  --data-raw '{"name": "Ada"}'`;

  it("fills method, URL, params, headers, auth and body instead of pasting the text, and writes nothing yet", async () => {
    const saved = await editorFor();
    expect(paste(COMMAND)).toBe(false);

    expect(methodButton()).toHaveTextContent("PUT");
    expect(urlField()).toHaveValue("http://api.test/users/7?fields=name&lang=fr");
    expect(tabNames()).toEqual(["Body", "Params (2)", "Authorization", "Headers (2)", "Settings"]);
    expect(screen.getByRole("radio", { name: "JSON" })).toBeChecked();
    expect(editorText("JSON body")).toBe('{"name": "Ada"}');
    openSection(/^Params/);
    expect(rowsOf("Query params")).toEqual([
      [true, "fields", "name"],
      [true, "lang", "fr"],
    ]);
    openSection(/^Headers/);
    expect(rowsOf("Headers")).toEqual([
      [true, "Accept", "application/json"],
      [true, "Content-Type", "application/json"],
    ]);
    openSection("Authorization");
    expect(screen.getByRole("combobox", { name: "Auth type" })).toHaveTextContent("Basic Auth");
    expect(screen.getByLabelText("Username")).toHaveValue("ada");
    expect(screen.getByLabelText("Password")).toHaveValue("s3cret");
    expect(toasts).toEqual([]);
    // Nothing is written until Save, the method included.
    expect(host.sent()).toEqual([]);
    expect(await sqlSelect(host, "SELECT method, url FROM requests WHERE id = $1", [saved.id])).toEqual([
      { method: "GET", url: "http://old.test/" },
    ]);
  });

  it("a form command fills the form rows", async () => {
    await editorFor();
    paste("curl https://api.test/upload -F name=Ada -F 'note=two words'");
    expect(methodButton()).toHaveTextContent("POST");
    expect(screen.getByRole("radio", { name: "Form Data" })).toBeChecked();
    expect(rowsOf("Form fields")).toEqual([
      [true, "name", "Ada"],
      [true, "note", "two words"],
    ]);
  });

  it("sends a pasted form body as curl does, byte for byte, after Save too; a row changed in the table is encoded afresh", async () => {
    const saved = await editorFor();
    paste(`curl ${echo.url}/pay -d 'card[cvc]=123' -d 'note=a%20b'`);
    expect(rowsOf("Form fields")).toEqual([
      [true, "card[cvc]", "123"],
      [true, "note", "a b"],
    ]);
    fireEvent.click(screen.getByRole("button", { name: "Save Request" }));
    await waitFor(() => expect(toasts).toEqual([{ kind: "success", text: "Request saved" }]));
    expect(await sqlSelect(host, "SELECT raw_data FROM request_body WHERE request_id = $1", [saved.id])).toEqual([
      {
        raw_data:
          '[{"key":"card[cvc]","value":"123","active":true,"typed":"card[cvc]=123"},' +
          '{"key":"note","value":"a b","active":true,"typed":"note=a%20b"}]',
      },
    ]);

    const sentBody = async () => {
      echo.received.length = 0;
      fireEvent.click(sendButton());
      await waitFor(() => expect(echo.received).toHaveLength(1));
      await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
      return echo.received[0].body;
    };
    expect(await sentBody()).toBe("card[cvc]=123&note=a%20b");
    typeIn("Form fields", "Value 2", "c d");
    expect(await sentBody()).toBe("card[cvc]=123&note=c+d");
  });

  it.each([
    [
      "options that change only how curl runs",
      "curl -s --compressed -o out.json http://api.test/",
      "Ignored from the cURL command: -s, --compressed, -o out.json",
    ],
    [
      "more than four of them",
      "curl -s -v -N -0 --compressed http://api.test/",
      "Ignored from the cURL command: -s, -v, -N, -0 and 1 more",
    ],
  ])("says in an info toast what it ignored: %s", async (_case, command, text) => {
    await editorFor();
    paste(command);
    expect(urlField()).toHaveValue("http://api.test/");
    expect(toasts).toEqual([{ kind: "info", text }]);
  });

  it.each([
    ["a URL", "http://pasted.test/"],
    ["a word that starts with curl", "curly://x"],
  ])("leaves %s to paste as usual", async (_case, text) => {
    await editorFor();
    expect(paste(text)).toBe(true);
    expect(urlField()).toHaveValue("http://old.test/");
    expect(methodButton()).toHaveTextContent("GET");
  });

  it("sends the pasted request as curl would, and Save then writes it", async () => {
    const saved = await editorFor();
    paste(
      `curl '${echo.url}/things?q=1' -H 'Authorization: Bearer tok' -H 'X-Env: test' --data-urlencode 'name=Ada Lovelace'`,
    );
    fireEvent.click(sendButton());
    await waitFor(() => expect(echo.received).toHaveLength(1));
    expect(echo.received[0]).toMatchObject({
      method: "POST",
      url: "/things?q=1",
      body: "name=Ada+Lovelace",
      headers: { authorization: "Bearer tok", "x-env": "test", "content-type": "application/x-www-form-urlencoded" },
    });
    await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));

    fireEvent.click(screen.getByRole("button", { name: "Save Request" }));
    await waitFor(() => expect(toasts).toEqual([{ kind: "success", text: "Request saved" }]));
    expect(await sqlSelect(host, "SELECT method, url FROM requests WHERE id = $1", [saved.id])).toEqual([
      { method: "POST", url: `${echo.url}/things?q=1` },
    ]);
    expect(
      await sqlSelect(host, "SELECT auth_type, auth_data FROM request_auth WHERE request_id = $1", [saved.id]),
    ).toEqual([{ auth_type: "bearer", auth_data: '{"token":"tok"}' }]);
  });
});

describe("Copy as cURL", () => {
  function installClipboard(refuse = false) {
    const written: string[] = [];
    const writeText = vi.fn(async (text: string) => {
      if (refuse) throw new DOMException("Write permission denied.", "NotAllowedError");
      written.push(text);
    });
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText } });
    return written;
  }

  const copyButton = () => screen.getByRole("button", { name: "Copy as cURL" });

  it("copies the request on screen, unsaved edits included, and says so", async () => {
    await editorFor({ method: "POST", url: "http://saved.test/", body: '{"saved":true}', bodyType: "json" });
    const written = installClipboard();
    expect(copyButton()).toHaveAttribute("title", "Copy as cURL");
    typeUrl("http://edited.test/a?x=1");
    typeInEditor("JSON body", '{"it\'s":"edited"}');
    openSection("Headers");
    addRow("Headers", "X-Edit", "yes");
    openSection("Authorization");
    chooseIn("Auth type", "Bearer Token");
    typeInField("Token", "t");
    fireEvent.click(copyButton());
    await waitFor(() => expect(toasts).toEqual([{ kind: "success", text: "cURL command copied to clipboard" }]));

    expect(written).toHaveLength(1);
    const back = parseCurl(written[0]);
    expect(back?.ignored).toEqual([]);
    expect(back?.request).toMatchObject({
      method: "POST",
      url: "http://edited.test/a?x=1",
      headers: [
        { key: "X-Edit", value: "yes", active: true },
        { key: "Content-Type", value: "application/json", active: true },
      ],
      auth: { type: "bearer", token: "t" },
      body_type: "json",
      body: '{"it\'s":"edited"}',
    });
  });

  it("says so when the clipboard refuses", async () => {
    await editorFor();
    installClipboard(true);
    const errors = captureConsoleErrors();
    try {
      fireEvent.click(copyButton());
      await waitFor(() => expect(toasts).toEqual([{ kind: "error", text: "Failed to copy cURL command" }]));
      expect(errors).toHaveBeenCalledWith("Failed to copy cURL command:", expect.any(DOMException));
    } finally {
      errors.mockRestore();
    }
  });
});
