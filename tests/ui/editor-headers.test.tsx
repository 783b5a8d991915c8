// The Headers section and the tab labels in the real editor: how many rows the labels count, and
// what the rows and the body type put on a request that reaches a loopback server.

import { fireEvent, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { withEchoServer, type EchoServer } from "./support/echoServer";
import { addRow, deleteRow, openSection, tabNames, toggleRow, typeIn } from "./support/editorSections";
import type { HostProcess } from "./support/hostProcess";
import { withScreenHost } from "./support/screenHost";
import { openEditor, savedRequest, sendButton } from "./support/workspaceScreen";

let host: HostProcess;
let echo: EchoServer;

withScreenHost((started) => ({ host } = started));
withEchoServer((server) => (echo = server));

const headersLabel = () => tabNames()[3];

describe("the Headers tab label", () => {
  it.each([
    ["no rows", "Headers", () => {}],
    ["one row", "Headers (1)", () => addRow("Headers", "Accept", "*/*")],
    ["two rows of one name", "Headers (2)", () => (addRow("Headers", "X-A", "1"), addRow("Headers", "x-a", "2"))],
    [
      "a row switched off",
      "Headers (1)",
      () => (addRow("Headers", "A", "1"), addRow("Headers", "B", "2"), toggleRow("Headers", 1)),
    ],
    ["a row with a value but no name", "Headers", () => typeIn("Headers", "New value", "orphan")],
    ["a row deleted", "Headers", () => (addRow("Headers", "A", "1"), deleteRow("Headers", 1))],
  ])("with %s reads %s", async (_case, label, edit) => {
    await openEditor(await savedRequest(host));
    openSection("Headers");
    edit();
    expect(headersLabel()).toBe(label);
    expect(screen.getByRole("tab", { name: label })).toHaveAttribute("aria-selected", "true");
  });

  it("the other labels keep their names", async () => {
    await openEditor(await savedRequest(host, { url: "http://a.test/?x=1" }));
    expect(tabNames()).toEqual(["Body", "Params (1)", "Authorization", "Headers", "Settings"]);
  });
});

describe("what a send carries", () => {
  async function sendWith(edit: () => void, bodyType = "raw", body = "some text") {
    await openEditor(await savedRequest(host, { method: "POST", url: `${echo.url}/h`, body, bodyType }));
    edit();
    fireEvent.click(sendButton());
    await waitFor(() => expect(echo.received).toHaveLength(1));
    await waitFor(() => expect(sendButton()).toHaveTextContent(/^Send$/));
    return echo.received[0];
  }

  it("the rows switched on, a repeated name once with its values joined", async () => {
    const received = await sendWith(() => {
      openSection("Headers");
      addRow("Headers", "X-A", "1");
      addRow("Headers", "X-Off", "no");
      addRow("Headers", "x-a", "2");
      toggleRow("Headers", 2);
    });
    expect(received.headers["x-a"]).toBe("1, 2");
    expect(received.headers["x-off"]).toBeUndefined();
    expect(received.headers["content-type"]).toBe("text/plain");
  });

  it("a Content-Type of the user's wins over the body type's", async () => {
    const received = await sendWith(() => {
      openSection("Headers");
      addRow("Headers", "content-type", "text/csv");
    });
    expect(received.headers["content-type"]).toBe("text/csv");
    expect(received.body).toBe("some text");
  });

  it("a form body is encoded from its rows with its own Content-Type", async () => {
    const received = await sendWith(
      () => {
        addRow("Form fields", "name", "Ada L");
        addRow("Form fields", "off", "x");
        toggleRow("Form fields", 2);
      },
      "x-www-form-urlencoded",
      "",
    );
    expect(received.headers["content-type"]).toBe("application/x-www-form-urlencoded");
    expect(received.body).toBe("name=Ada+L");
  });
});
