// The request editor's Settings section against the real host: each of the request's own
// settings shows the app's current value until a value is chosen; a choice marks the request
// unsaved, Save (or Ctrl+S) stores it and a reload shows it; a send goes with the request's own
// settings over the app's; a time limit that is not one is refused.

import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { defaultSettings, settingsStore } from "../../ui/core";
import { startEchoServer, type EchoServer } from "./support/echoServer";
import type { HostProcess } from "./support/hostProcess";
import { openSection } from "./support/editorSections";
import { settleViews, withScreenHost } from "./support/screenHost";
import { sqlSelect } from "./support/sql";
import { chooseIn } from "./support/editorSections";
import { openEditor, savedRequest, sendButton, type SavedRequest } from "./support/workspaceScreen";

let host: HostProcess;
let server: EchoServer;

withScreenHost((started) => ({ host } = started));
beforeAll(async () => {
  server = await startEchoServer();
});
afterAll(() => server.close());
afterEach(() => {
  // The views go first, so the reset is no update of theirs outside act.
  cleanup();
  settingsStore.setSettings(defaultSettings);
});

const saveButton = () => screen.getByRole("button", { name: "Save Request" });
const picker = (name: string) => screen.getByRole("combobox", { name });
const columns = async (saved: SavedRequest) =>
  Object.values(
    (
      await sqlSelect(host, "SELECT timeout_ms, verify_certificates, follow_redirects FROM requests WHERE id = $1", [
        saved.id,
      ])
    )[0],
  );

async function settingsOf(fields: Parameters<typeof savedRequest>[1] = {}) {
  const saved = await savedRequest(host, fields);
  await openEditor(saved);
  openSection("Settings");
  return saved;
}

async function save() {
  await act(async () => {
    fireEvent.click(saveButton());
  });
  await settleViews();
}

describe("the Settings section", () => {
  it("names the app's current value while the request has none of its own", async () => {
    await settingsOf();
    expect(picker("Time limit")).toHaveTextContent("Use app setting (30000 ms)");
    expect(picker("Verify certificates")).toHaveTextContent("Use app setting (On)");
    expect(picker("Follow redirects")).toHaveTextContent("Use app setting (On)");
    act(() => settingsStore.setSettings({ request_timeout: 0, ssl_verification: false }));
    expect(picker("Time limit")).toHaveTextContent("Use app setting (no limit)");
    expect(picker("Verify certificates")).toHaveTextContent("Use app setting (Off)");
    expect(saveButton()).not.toHaveAttribute("data-unsaved", "true");
  });

  it("marks a choice unsaved, stores it on Save, and shows it after a reload", async () => {
    const saved = await settingsOf();
    chooseIn("Verify certificates", "Off");
    expect(picker("Verify certificates")).toHaveTextContent("Off");
    expect(saveButton()).toHaveAttribute("data-unsaved", "true");
    expect(saveButton()).toHaveAttribute("title", "Save Request (unsaved changes)");
    // Choosing the stored value again is no change at all.
    chooseIn("Verify certificates", "Use app setting (On)");
    expect(saveButton()).not.toHaveAttribute("data-unsaved", "true");

    chooseIn("Verify certificates", "Off");
    chooseIn("Follow redirects", "On");
    chooseIn("Time limit", "Own time limit");
    const own = screen.getByRole("textbox", { name: "Own time limit" });
    expect(own).toHaveValue("30000");
    fireEvent.change(own, { target: { value: "1200" } });
    fireEvent.keyDown(own, { key: "Enter" });
    await save();
    expect(await columns(saved)).toEqual([1200, 0, 1]);
    expect(saveButton()).not.toHaveAttribute("data-unsaved", "true");

    cleanup();
    await openEditor(saved);
    openSection("Settings");
    expect(picker("Time limit")).toHaveTextContent("Own time limit");
    expect(screen.getByRole("textbox", { name: "Own time limit" })).toHaveValue("1200");
    expect(picker("Verify certificates")).toHaveTextContent("Off");
    expect(picker("Follow redirects")).toHaveTextContent("On");

    // Back to the app's settings: NULL again.
    chooseIn("Time limit", "Use app setting (30000 ms)");
    chooseIn("Verify certificates", "Use app setting (On)");
    chooseIn("Follow redirects", "Use app setting (On)");
    fireEvent.keyDown(document.body, { key: "s", ctrlKey: true });
    await waitFor(async () => expect(await columns(saved)).toEqual([null, null, null]));
  });

  it("refuses an own time limit that is not one, and keeps the draft as it was", async () => {
    await settingsOf();
    chooseIn("Time limit", "Own time limit");
    const own = screen.getByRole("textbox", { name: "Own time limit" });
    fireEvent.change(own, { target: { value: "1,5 s" } });
    fireEvent.blur(own);
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Type the time limit as a whole number of milliseconds, 0 for none.",
    );
    expect(own).toHaveAttribute("aria-invalid", "true");
  });

  it("sends with the request's own settings over the app's, and timing asked for", async () => {
    await settingsOf({ url: `${server.url}/own` });
    act(() => settingsStore.setSettings({ request_timeout: 9000, follow_redirects: false }));
    chooseIn("Verify certificates", "Off");
    chooseIn("Time limit", "Own time limit");
    const own = screen.getByRole("textbox", { name: "Own time limit" });
    fireEvent.change(own, { target: { value: "4000" } });
    fireEvent.blur(own);
    host.clearEvents();
    await act(async () => {
      fireEvent.click(sendButton());
    });
    await waitFor(() => expect(screen.getByText(/^Status: 201/)).toBeInTheDocument());
    const [call] = host.sent().filter((c) => c.cmd === "make_http_request");
    expect(call.args).toMatchObject({
      url: `${server.url}/own`,
      timeoutMs: 4000,
      verifyCertificates: false,
      followRedirects: false,
      timing: true,
    });
    // The send keeps the unsaved choices in the editor.
    expect(picker("Verify certificates")).toHaveTextContent("Off");
    expect(saveButton()).toHaveAttribute("data-unsaved", "true");
  });
});
