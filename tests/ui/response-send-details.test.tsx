// What the response bar tells beyond status and time: the "certificate not verified" mark, shown
// only for a response the host marked so, and the waterfall of the call's phases, drawn to scale,
// opened by hovering or focusing the time, closed by Escape, and absent without timing.

import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { HttpResponse, RequestRecord, ResponseTiming } from "../../ui/core";
import { ResponseHeaderBar } from "../../ui/screens/response/ResponseHeaderBar";
import { waterfallOf } from "../../ui/screens/response/waterfallPhases";

afterEach(cleanup);

const TIMING: ResponseTiming = {
  redirect_ms: 0,
  dns_ms: 10,
  connect_ms: 20,
  tls_ms: 30,
  wait_ms: 40,
  download_ms: 100,
  total_ms: 200,
  download_bytes: 512,
};

function showBar(response: Partial<HttpResponse>) {
  const request: RequestRecord = {
    id: "r1",
    collection_id: null,
    project_id: "p1",
    name: "Users",
    method: "GET",
    url: "https://h.test/",
    response: { status: 200, status_text: "OK", headers: {}, body: "", time_ms: 123, ...response },
  };
  render(<ResponseHeaderBar response={request.response} view="body" onViewChange={() => {}} />);
}

const time = () => screen.getByText("Time: 123ms");
const bars = () => screen.getAllByTestId("timing-bar");
const percent = (value: string) => Number.parseFloat(value);
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

describe("the certificate mark", () => {
  it.each([
    ["marked so", { tls_verified: false as const }, true],
    ["checked", {}, false],
  ])("a response whose certificate was %s", (_case, response, shown) => {
    showBar(response);
    const mark = screen.queryByText("certificate not verified");
    expect(mark !== null).toBe(shown);
    if (!mark) return;
    expect(mark).toHaveClass("text-amber-800", "dark:text-amber-300");
    expect(mark.getAttribute("title")).toMatch(/without a check of the server's certificate/);
    expect(mark.querySelector("svg")).toHaveAttribute("aria-hidden", "true");
    // Beside the status, after it.
    const status = screen.getByText("Status: 200 OK");
    expect(status.compareDocumentPosition(mark) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
  });
});

describe("the timing waterfall", () => {
  it("lays the phases one after another on the call's axis, each as wide as its share", () => {
    const { phases, axisMs } = waterfallOf(TIMING);
    expect(axisMs).toBe(200);
    expect(phases.map((p) => [p.label, p.startPercent, p.widthPercent])).toEqual([
      ["Redirect", 0, 0],
      ["DNS", 0, 5],
      ["Connect", 5, 10],
      ["TLS", 15, 15],
      ["Wait", 30, 20],
      ["Download", 50, 50],
    ]);
    // Phases the host rounded to more than its total stretch the axis rather than overflow it.
    expect(waterfallOf({ ...TIMING, total_ms: 100 }).axisMs).toBe(200);
  });

  it("draws each bar to scale with its ms, opened by hovering the time and closed by leaving it", async () => {
    showBar({ timing: TIMING });
    const popover = screen.getByTestId("timing-waterfall");
    expect(popover).not.toBeVisible();
    fireEvent.mouseEnter(time());
    expect(popover).toBeVisible();
    expect(bars().map((bar) => [percent(bar.style.left), percent(bar.style.width)])).toEqual([
      [0, 0],
      [0, 5],
      [5, 10],
      [15, 15],
      [30, 20],
      [50, 50],
    ]);
    // A bar's width is proportional to its phase: download took ten times DNS.
    expect(percent(bars()[5].style.width) / percent(bars()[1].style.width)).toBe(10);
    const rows = within(popover).getAllByRole("listitem");
    expect(rows.map((row) => row.textContent)).toEqual([
      "Redirect0 ms",
      "DNS10 ms",
      "Connect20 ms",
      "TLS30 ms",
      "Wait40 ms",
      "Download100 ms",
    ]);
    expect(within(popover).getByText("Total 200 ms")).toBeInTheDocument();
    // The pointer may cross from the time onto the waterfall without closing it.
    fireEvent.mouseLeave(time());
    fireEvent.mouseEnter(popover);
    await act(() => pause(300));
    expect(popover).toBeVisible();
    fireEvent.mouseLeave(popover);
    await act(() => pause(300));
    expect(popover).not.toBeVisible();
  });

  it("opens for the keyboard: the time takes focus, describes itself by the waterfall, and Escape closes it", () => {
    showBar({ timing: TIMING });
    const popover = screen.getByTestId("timing-waterfall");
    expect(time()).toHaveAttribute("tabindex", "0");
    expect(time()).toHaveAttribute("aria-describedby", popover.id);
    expect(popover).toHaveAttribute("role", "tooltip");
    fireEvent.focus(time());
    expect(popover).toBeVisible();
    fireEvent.keyDown(time(), { key: "Escape" });
    expect(popover).not.toBeVisible();
    fireEvent.blur(time());
    fireEvent.focus(time());
    expect(popover).toBeVisible();
  });

  it("opens in the floating layer, outside the bar and the response pane that could cut it off", () => {
    showBar({ timing: TIMING });
    const popover = screen.getByTestId("timing-waterfall");
    expect(popover.parentElement).toBe(document.body);
    expect(popover).toHaveStyle({ position: "fixed" });
    expect(screen.getByText("Status: 200 OK").closest("div")?.contains(popover)).toBe(false);
  });

  it("is not there without timing: the time is plain text", () => {
    showBar({});
    expect(screen.queryByTestId("timing-waterfall")).toBeNull();
    expect(time()).not.toHaveAttribute("tabindex");
  });
});
