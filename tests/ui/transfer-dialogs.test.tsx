// The import and export dialogs against the real host: what the preview, the report and the
// refusal say, the import on the user's word, and the export's notices, format choice and
// save, with the file dialog answered as a user would.

import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startHost, type HostProcess } from "./support/hostProcess";
import { flush, loadScreens, until, type Screens } from "./support/screens";
import { fileOf, richProject } from "./support/transfer";

let host: HostProcess;
let ui: Screens;
let dir: string;

const COLLECTION = {
  info: { name: "Dropped API", schema: "https://schema.getpostman.com/json/collection/v2.1.0/collection.json" },
  item: [
    {
      name: "Users",
      item: [
        {
          name: "List users",
          request: { method: "GET", url: "https://api.test/users" },
          event: [{ listen: "test", script: { exec: ["pm.test('ok')"] } }],
        },
      ],
    },
  ],
};

beforeEach(async () => {
  host = startHost();
  ui = await loadScreens(host);
  dir = mkdtempSync(path.join(tmpdir(), "ostrelan-dialogs-"));
  const { ImportDialog } = await import("../../ui/screens/transfer/ImportDialog");
  const { AppShell } = ui.shell;
  render(
    <>
      <AppShell />
      <ImportDialog />
    </>,
  );
  await until(() => host.events.some((e) => e.kind === "answered" && e.cmd === "plugin:sql|select"), "the list");
  await act(flush);
});
afterEach(async () => {
  cleanup();
  await host.stop();
  rmSync(dir, { recursive: true, force: true });
});

const dialog = () => screen.getByRole("dialog");

describe("the import dialog", () => {
  it("previews the files, imports on the word, reports, and opens the new project", async () => {
    await act(() => ui.core.transferController.openFiles([fileOf("dropped.json", COLLECTION)]));
    expect(within(dialog()).getByRole("heading", { level: 2 })).toHaveTextContent("Import");
    expect(dialog()).toHaveTextContent("Postman Collection v2.1 from dropped.json. A new project:");
    expect(within(dialog()).getByRole("list", { name: "Projects" })).toHaveTextContent(
      "Dropped API1 folder · 1 request · 0 environments",
    );
    expect(within(dialog()).getByRole("region", { name: "Will not be brought over" })).toHaveTextContent(
      "pre-request and test scripts",
    );

    fireEvent.click(within(dialog()).getByRole("button", { name: "Import" }));
    await until(() => screen.queryByText("Import finished") !== null, "the report");
    expect(screen.getByRole("button", { name: 'Open "Dropped API"' })).toBeEnabled();
    expect(screen.getByRole("button", { name: "Open project Dropped API" })).toBeInTheDocument();

    fireEvent.click(screen.getByRole("button", { name: 'Open "Dropped API"' }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(ui.core.workspaceStore.getSnapshot().tabs.map((tab) => tab.title)).toEqual(["Home", "Dropped API"]);
  });

  it("says why a file cannot be imported, and Cancel on a preview writes nothing", async () => {
    await act(() => ui.core.transferController.openFiles([fileOf("notes.txt", "these are not requests")]));
    expect(within(dialog()).getByRole("heading", { level: 2 })).toHaveTextContent("Nothing imported");
    expect(within(dialog()).getByRole("alert")).toHaveTextContent(/^This file is not a format Ostrelan can import/);
    fireEvent.click(within(dialog()).getByRole("button", { name: "Done" }));
    expect(screen.queryByRole("dialog")).toBeNull();

    await act(() => ui.core.transferController.openFiles([fileOf("dropped.json", COLLECTION)]));
    fireEvent.click(within(dialog()).getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.queryByRole("button", { name: "Open project Dropped API" })).toBeNull();
  });
});

describe("the export dialog", () => {
  async function openExport() {
    await act(() =>
      ui.core.transferController.openFiles([fileOf("shop.json", ui.core.exportOstrelan(literalProject()))]),
    );
    await act(() => ui.core.transferController.confirmImport(() => "#123456"));
    fireEvent.click(within(dialog()).getByRole("button", { name: "Done" }));
    const card = screen.getByRole("button", { name: "Open project Shop API" }).closest<HTMLElement>("[data-project]")!;
    fireEvent.click(within(card).getByRole("button", { name: "Project menu" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Export" }));
    await until(() => screen.queryByRole("button", { name: "Export…" })?.hasAttribute("disabled") === false, "ready");
  }

  /** The rich project with one credential typed in, which the export must name. */
  function literalProject() {
    const doc = richProject();
    (doc.items[0] as { auth: unknown }).auth = { type: "bearer", token: "typed-in-token" };
    return doc;
  }

  it("names the secrets left out and the credentials the file will carry, and what Postman cannot hold", async () => {
    await openExport();
    expect(within(dialog()).getByRole("region", { name: /^Secret values are not written/ })).toHaveTextContent(
      "apiSecret (base variables), token (environment Production)",
    );
    expect(within(dialog()).getByRole("region", { name: /^Credentials typed in/ })).toHaveTextContent(
      "Orders (bearer token)",
    );
    expect(within(dialog()).queryByRole("region", { name: "A Postman collection cannot hold" })).toBeNull();
    fireEvent.click(within(dialog()).getByRole("radio", { name: /Postman Collection v2.1/ }));
    expect(within(dialog()).getByRole("region", { name: "A Postman collection cannot hold" })).toHaveTextContent(
      "folder headers",
    );
  });

  it("stays open when the save dialog is cancelled, and writes the file where the user chooses", async () => {
    await openExport();
    await host.answerFileDialog(null);
    fireEvent.click(within(dialog()).getByRole("button", { name: "Export…" }));
    await until(() => screen.queryByRole("button", { name: "Export…" }) !== null, "the export to end");
    expect(dialog()).toBeInTheDocument();
    expect(ui.toasts).toEqual([]);

    const target = path.join(dir, "shop.json");
    await host.answerFileDialog([target]);
    fireEvent.click(within(dialog()).getByRole("button", { name: "Export…" }));
    await until(() => screen.queryByRole("dialog") === null, "the dialog to close");
    expect(ui.toasts).toEqual([{ kind: "success", text: `Exported "Shop API" to ${target}` }]);
    expect(JSON.parse(readFileSync(target, "utf8"))).toMatchObject({ format: "ostrelan-project", version: 1 });
  });
});
