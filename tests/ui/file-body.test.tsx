// The "File" body against the real host: the native dialog's answer (chosen, cancelled, or a
// folder the host refuses) and what the view then shows. Sending the file is in curl-send.test.ts.

import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { loadCore, recordToasts, type Core, type Toast } from "./support/core";
import { startHost, type HostProcess } from "./support/hostProcess";
import { until } from "./support/screens";

let host: HostProcess;
let core: Core;
let toasts: Toast[];
let dir: string;
let handed: string[];

beforeEach(async () => {
  // The host's answers update the view on their own time, as in the app.
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = false;
  host = startHost();
  core = await loadCore(host);
  toasts = recordToasts(core);
  dir = mkdtempSync(path.join(tmpdir(), "ostrelan-file-body-"));
  handed = [];
  const { FileBodyPicker } = await import("../../ui/screens/editor/body/FileBodyPicker");
  function Parent() {
    const [body, setBody] = useState('{"left": "from the JSON type"}');
    return (
      <FileBodyPicker
        path={body}
        onChange={(next) => {
          handed.push(next);
          setBody(next);
        }}
      />
    );
  }
  render(<Parent />);
});
afterEach(async () => {
  cleanup();
  await host.stop();
  rmSync(dir, { recursive: true, force: true });
});

const chooseButton = () => screen.getByRole("button", { name: /Choose (another )?file…/ });
const dialogAnswered = () => until(() => !(chooseButton() as HTMLButtonElement).disabled, "the dialog's answer");

describe("the file body", () => {
  it("shows none chosen for a body text that is no path, and the chosen file's name, path and type", async () => {
    expect(screen.getByText("No file chosen")).toBeInTheDocument();
    const file = path.join(dir, "logo.png");
    writeFileSync(file, "not really a PNG");
    await host.answerFileDialog([file]);
    fireEvent.click(chooseButton());
    await until(() => handed.length === 1, "the chosen path");
    expect(handed).toEqual([file]);
    expect(screen.getByText("logo.png")).toHaveAttribute("title", file);
    expect(screen.getByText(file)).toBeInTheDocument();
    expect(screen.getByText("image/png")).toBeInTheDocument();
    expect(chooseButton()).toHaveTextContent("Choose another file…");
    // The page is told the path only: nothing sent to the host carries the file's bytes.
    expect(JSON.stringify(host.sent())).not.toContain("not really a PNG");
  });

  it("keeps the body as it was when the dialog is cancelled or the host refuses the choice", async () => {
    await host.answerFileDialog(null);
    fireEvent.click(chooseButton());
    await dialogAnswered();
    await host.answerFileDialog([dir]);
    fireEvent.click(chooseButton());
    await until(() => toasts.length === 1, "the refusal");
    expect(handed).toEqual([]);
    expect(screen.getByText("No file chosen")).toBeInTheDocument();
    expect(toasts).toEqual([
      { kind: "error", text: "Could not choose the file", detail: `Could not read "${dir}": it is not a regular file` },
    ]);
  });
});
