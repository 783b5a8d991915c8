// The response panel around the body: the pane's three states, the header bar with status, time
// and the Body/Headers switch, copying the response to the clipboard, and the drag handle that
// sets the pane's height and keeps it in the settings (against the real host).

import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import {
  defaultSettings,
  resetInvokeImplementation,
  setInvokeImplementation,
  setNotifier,
  settingsStore,
  type HttpResponse,
  type RequestRecord,
} from "../../ui/core";
import { ResponsePanel } from "../../ui/screens/response";
import { startHost, type HostProcess } from "./support/hostProcess";
import { sqlSelect } from "./support/sql";

interface Toast {
  kind: "success" | "info" | "error";
  text: string;
}

let toasts: Toast[];

beforeEach(() => {
  toasts = [];
  setNotifier({
    success: (text) => toasts.push({ kind: "success", text }),
    info: (text) => toasts.push({ kind: "info", text }),
    error: (text) => toasts.push({ kind: "error", text }),
  });
});

afterEach(() => {
  cleanup();
  setNotifier(null);
  vi.useRealTimers();
  vi.restoreAllMocks();
  Reflect.deleteProperty(navigator, "clipboard");
});

function record(response?: Partial<HttpResponse>): RequestRecord {
  const base: RequestRecord = {
    id: "r1",
    collection_id: null,
    project_id: "p1",
    name: "Users",
    method: "GET",
    url: "http://127.0.0.1/users",
  };
  if (!response) return base;
  return { ...base, response: { status: 200, status_text: "OK", headers: {}, body: "", time_ms: 135, ...response } };
}

function showPanel(request: RequestRecord, isLoading = false) {
  return render(<ResponsePanel request={request} isLoading={isLoading} />);
}

const bodyArea = () => screen.getByRole("region", { name: "Response" });

describe("the pane", () => {
  it.each([
    ["sending, with no earlier response", true, undefined, "Processing..."],
    ["sending, with an earlier response", true, { body: '{"shown":false}' }, "Processing..."],
    ["not sending, with no response", false, undefined, "Hit Send to get a response"],
  ])("%s: shows %4$s", (_name, isLoading, response, text) => {
    showPanel(record(response), isLoading);
    expect(within(bodyArea()).getByText(text)).toHaveClass("text-gray-500", "dark:text-gray-400");
    expect(document.querySelector("[data-tree-line]")).toBeNull();
  });

  it("shows the response body once there is a response and nothing is being sent", () => {
    showPanel(record({ body: '{"shown":true}' }));
    expect(within(bodyArea()).getByText('"shown":', { exact: false })).toBeInTheDocument();
    expect(screen.queryByText("Hit Send to get a response")).toBeNull();
  });

  it("starts at the built-in 200 px, below a 4 px handle", () => {
    showPanel(record());
    expect(bodyArea().style.height).toBe("200px");
    expect(screen.getByRole("separator", { name: "Resize response panel" })).toHaveClass("h-1", "cursor-row-resize");
  });
});

describe("the header bar", () => {
  it("shows only the label while there is no response", () => {
    showPanel(record());
    expect(screen.getByText("Response")).toHaveClass("uppercase", "text-xs", "font-bold");
    expect(screen.queryByText(/^Status:/)).toBeNull();
    expect(screen.queryByRole("button", { name: "Copy Response" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Headers" })).toBeNull();
  });

  it("shows status with its reason phrase, the time, and the copy button with its tooltip", () => {
    showPanel(record({ status: 404, status_text: "Not Found", time_ms: 135 }));
    expect(screen.getByText("Status: 404 Not Found")).toHaveClass("font-mono", "font-bold");
    expect(screen.getByText("Time: 135ms")).toHaveClass("font-mono", "text-gray-500", "dark:text-gray-400");
    expect(screen.getByRole("button", { name: "Copy Response" })).toHaveAttribute("title", "Copy Response");
  });

  it.each([
    [200, true],
    [204, true],
    [299, true],
    [199, false],
    [101, false],
    [301, false],
    [304, false],
    [404, false],
    [500, false],
  ])("status %i is green: %s", (status, green) => {
    showPanel(record({ status, status_text: "" }));
    const shown = screen.getByText(`Status: ${status}`, { exact: false });
    if (green) {
      expect(shown).toHaveClass("text-green-700", "dark:text-green-400");
      expect(shown).not.toHaveClass("text-red-700");
    } else {
      expect(shown).toHaveClass("text-red-700", "dark:text-red-400");
      expect(shown).not.toHaveClass("text-green-700");
    }
  });

  it("switches to the headers, listed in the order received, and back to the body", () => {
    showPanel(
      record({ body: '{"ok":true}', headers: { "content-type": "application/json", "x-b": "2", date: "Tue" } }),
    );
    fireEvent.click(screen.getByRole("button", { name: "Headers" }));
    expect(screen.getByRole("button", { name: "Headers" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getAllByRole("term").map((term) => term.textContent)).toEqual(["content-type", "x-b", "date"]);
    expect(screen.getAllByRole("definition").map((value) => value.textContent)).toEqual([
      "application/json",
      "2",
      "Tue",
    ]);
    expect(document.querySelector("[data-tree-line]")).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Body" }));
    expect(screen.queryByRole("term")).toBeNull();
    expect(screen.getByText('"ok":', { exact: false })).toBeInTheDocument();
  });

  it("says so when the response has no headers", () => {
    showPanel(record({ body: "x" }));
    fireEvent.click(screen.getByRole("button", { name: "Headers" }));
    expect(screen.getByText("No headers")).toBeInTheDocument();
  });
});

describe("copying the response", () => {
  function installClipboard(refuse = false) {
    const written: string[] = [];
    const clipboard = {
      writeText: vi.fn(async (text: string) => {
        if (refuse) throw new DOMException("Write permission denied.", "NotAllowedError");
        written.push(text);
      }),
    };
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: clipboard });
    return { written, clipboard };
  }

  const copyButton = () => screen.getByRole("button", { name: "Copy Response" });
  const icon = () => copyButton().querySelector("svg")?.getAttribute("data-icon");

  async function pressCopy() {
    await act(async () => {
      fireEvent.click(copyButton());
      await vi.advanceTimersByTimeAsync(0);
    });
  }

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  });

  it.each([
    [
      "JSON, pretty-printed in the parsed object's key order",
      '{"b":[1,{}],"2":"x\\ny","b":null,"1":1.0}',
      '{\n  "1": 1,\n  "2": "x\\ny",\n  "b": null\n}',
    ],
    ["not JSON, unchanged", "<html>\n  not json\n</html>", "<html>\n  not json\n</html>"],
    ["a JSON string", '"just text"', '"just text"'],
  ])("copies %s", async (_name, body, expected) => {
    const { written } = installClipboard();
    showPanel(record({ body }));
    await pressCopy();
    expect(written).toEqual([expected]);
    expect(toasts).toEqual([{ kind: "success", text: "Response copied to clipboard" }]);
  });

  it("copies a large JSON body whole, written out while the window stays free", async () => {
    vi.useRealTimers();
    const { written } = installClipboard();
    const body = JSON.stringify(Array.from({ length: 60_000 }, (_, id) => ({ id, name: `item ${id}`, tags: ["a"] })));
    showPanel(record({ body }));
    await act(async () => {
      fireEvent.click(copyButton());
    });
    await waitFor(() => expect(written).toHaveLength(1), { timeout: 20_000 });
    expect(written[0]).toBe(JSON.stringify(JSON.parse(body), null, 2));
    expect(toasts).toEqual([{ kind: "success", text: "Response copied to clipboard" }]);
  }, 30_000);

  it("does nothing for an empty body", async () => {
    const { clipboard } = installClipboard();
    showPanel(record({ body: "" }));
    await pressCopy();
    expect(clipboard.writeText).not.toHaveBeenCalled();
    expect(toasts).toEqual([]);
    expect(icon()).toBe("copy");
  });

  it("shows the check mark for 2 s after a copy; a second copy does not extend the first", async () => {
    installClipboard();
    showPanel(record({ body: "[1]" }));
    expect(icon()).toBe("copy");

    await pressCopy();
    expect(icon()).toBe("check");
    await act(() => vi.advanceTimersByTimeAsync(1500));
    expect(icon()).toBe("check");

    await pressCopy();
    expect(icon()).toBe("check");
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(icon()).toBe("copy");
    await act(() => vi.advanceTimersByTimeAsync(2000));
    expect(icon()).toBe("copy");
    expect(toasts.map((toast) => toast.text)).toEqual(["Response copied to clipboard", "Response copied to clipboard"]);
  });

  it("shows an error toast instead of the check mark when the clipboard refuses", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    installClipboard(true);
    showPanel(record({ body: '{"a":1}' }));
    await pressCopy();
    expect(toasts).toEqual([{ kind: "error", text: "Failed to copy response" }]);
    expect(icon()).toBe("copy");
    expect(errors).toHaveBeenCalledWith("Failed to copy response:", expect.any(DOMException));
  });

  it("shows an error toast when there is no clipboard at all", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    showPanel(record({ body: "text" }));
    await pressCopy();
    expect(toasts).toEqual([{ kind: "error", text: "Failed to copy response" }]);
  });
});

describe("dragging the handle", () => {
  const WINDOW_HEIGHT = 800;
  let host: HostProcess;

  beforeAll(() => {
    host = startHost();
    setInvokeImplementation((message) => host.transport(message));
  });
  afterAll(async () => {
    resetInvokeImplementation();
    await host.stop();
  });

  beforeEach(() => {
    Object.defineProperty(window, "innerHeight", { configurable: true, value: WINDOW_HEIGHT });
    settingsStore.updateSetting("response_pane_height", defaultSettings.response_pane_height);
  });

  const storedHeight = async () =>
    (await sqlSelect<{ value: string }>(host, "SELECT value FROM settings WHERE key = $1", ["response_pane_height"]))[0]
      ?.value;

  function drag(...pointerYs: number[]) {
    fireEvent.mouseDown(screen.getByRole("separator"));
    for (const clientY of pointerYs) fireEvent.mouseMove(window, { clientY });
    fireEvent.mouseUp(window);
  }

  const paneHeight = () => parseInt(bodyArea().style.height);

  it.each([
    ["to 400 px from the bottom", [400], 400],
    ["to exactly 100 px, the lower limit", [700], 100],
    ["to exactly the window height minus 200", [200], 600],
    ["below 100 px: ignored", [701], 200],
    ["above the window height minus 200: ignored", [199], 200],
    ["past a limit after an accepted move: stays at the last accepted height", [450, 650, 760], 150],
    ["back inside the limits after leaving them", [450, 10, 300], 500],
  ])("%s", (_name, pointerYs, height) => {
    showPanel(record());
    drag(...pointerYs);
    expect(paneHeight()).toBe(height);
  });

  it("follows the pointer only between press and release", () => {
    showPanel(record());
    fireEvent.mouseMove(window, { clientY: 400 });
    expect(paneHeight()).toBe(200);
    drag(450);
    fireEvent.mouseMove(window, { clientY: 300 });
    expect(paneHeight()).toBe(350);
  });

  it("shows the brand colour while dragging", () => {
    showPanel(record());
    const handle = screen.getByRole("separator");
    expect(handle).not.toHaveClass("bg-brand");
    fireEvent.mouseDown(handle);
    expect(handle).toHaveClass("bg-brand");
    fireEvent.mouseUp(window);
    expect(handle).not.toHaveClass("bg-brand");
  });

  it("accepts no position in a window shorter than 300 px, where the pane starts at 100 px", () => {
    Object.defineProperty(window, "innerHeight", { configurable: true, value: 280 });
    showPanel(record());
    expect(paneHeight()).toBe(100);
    drag(180, 100, 80, 0);
    expect(paneHeight()).toBe(100);
  });

  it("keeps the height a drag ends at in the settings, and the next panel opens at it", async () => {
    showPanel(record());
    drag(450, 420);
    expect(paneHeight()).toBe(380);
    await waitFor(async () => expect(await storedHeight()).toBe("380"));
    expect(settingsStore.getSnapshot().settings.response_pane_height).toBe(380);
    cleanup();
    showPanel(record());
    expect(paneHeight()).toBe(380);
  });

  it("stores the last of drags that follow each other faster than the writes", async () => {
    showPanel(record());
    drag(450);
    drag(300);
    drag(420);
    await waitFor(() => expect(settingsStore.getSnapshot().settings.response_pane_height).toBe(380));
    // Written in order, the last drag's height is also the last write.
    expect(await storedHeight()).toBe("380");
  });

  it("writes nothing for a press and release that did not move the pane", async () => {
    showPanel(record());
    drag(450);
    await waitFor(async () => expect(await storedHeight()).toBe("350"));
    const writes = () => host.sent().filter((c) => c.cmd === "plugin:sql|execute").length;
    const before = writes();
    drag();
    drag(150); // past the upper limit: ignored, so the height stays
    expect(writes()).toBe(before);
    expect(paneHeight()).toBe(350);
  });

  it.each([
    ["within the limits: as stored", 350, 350],
    ["taller than this window allows: at the upper limit", 700, 600],
    ["not a number: the built-in height", Number.NaN, 200],
  ])("opens at a stored height %s", (_name, stored, height) => {
    settingsStore.updateSetting("response_pane_height", stored);
    showPanel(record());
    expect(paneHeight()).toBe(height);
  });
});
