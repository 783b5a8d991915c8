// A tree taller than the engine can lay out scrolls through a shorter scroll area: small steps
// move the content pixel for pixel, long jumps land proportionally, the ends show the first and
// last line, and so every line stays reachable.

import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { ResponseBodyView } from "../../ui/screens/response";
import { MAX_SCROLL_HEIGHT_PX, mapScroll, type ScrollMapping } from "../../ui/screens/response/scrollMapping";

afterEach(cleanup);

const VIEWPORT = 500;
const TALL = 100_000_000;
const at = (scrollTop: number, contentTop: number): ScrollMapping => ({
  scrollHeight: MAX_SCROLL_HEIGHT_PX,
  scrollTop,
  contentTop,
});

describe("mapping scroll positions", () => {
  it("follows the scroll position exactly while the content fits", () => {
    expect(mapScroll(at(0, 0), 12_345, VIEWPORT, 1_000_000)).toEqual({
      scrollHeight: 1_000_000,
      scrollTop: 12_345,
      contentTop: 12_345,
    });
  });

  it.each([
    ["a wheel step moves the content by the same pixels", at(1_000, 40_000), 1_120, 40_120],
    ["a step back likewise", at(1_000, 40_000), 880, 39_880],
    ["a page-sized step likewise", at(1_000, 40_000), 1_000 + VIEWPORT, 40_000 + VIEWPORT],
    [
      "a jump lands proportionally",
      at(0, 0),
      8_000_000,
      (8_000_000 / (MAX_SCROLL_HEIGHT_PX - VIEWPORT)) * (TALL - VIEWPORT),
    ],
    ["the top shows the first line", at(3_000, 900_000), 0, 0],
    ["the bottom shows the last line", at(1_000, 40_000), MAX_SCROLL_HEIGHT_PX - VIEWPORT, TALL - VIEWPORT],
  ])("%s", (_name, previous, scrollTop, contentTop) => {
    const next = mapScroll(previous, scrollTop, VIEWPORT, TALL);
    expect(next.scrollHeight).toBe(MAX_SCROLL_HEIGHT_PX);
    expect(next.contentTop).toBeCloseTo(contentTop, 6);
  });

  it("never maps outside the content", () => {
    expect(mapScroll(at(1_000, TALL - VIEWPORT - 10), 1_200, VIEWPORT, TALL).contentTop).toBe(TALL - VIEWPORT);
    expect(mapScroll(at(1_000, 10), 800, VIEWPORT, TALL).contentTop).toBe(0);
  });
});

describe("a tree taller than the scroll area can be", () => {
  // 700,000 elements and two brackets, 24 px each: taller than the cap.
  const elements = 700_000;
  const body = `[${"0,".repeat(elements - 1)}1]`;
  const totalLines = elements + 2;

  function scrollTo(scroller: HTMLElement, scrollTop: number) {
    act(() => {
      scroller.scrollTop = scrollTop;
      fireEvent.scroll(scroller);
    });
  }

  const firstShownLine = () => Number(document.querySelector("[data-tree-line]")?.getAttribute("data-tree-line"));
  const lastRow = () => Array.from(document.querySelectorAll("[data-tree-line]")).at(-1)?.textContent;

  it("caps the scroll area and still reaches every line", async () => {
    render(
      <div style={{ position: "relative", height: 600 }}>
        <ResponseBodyView data={body} />
      </div>,
    );
    const scroller = await screen.findByLabelText("Response body", undefined, { timeout: 20_000 });
    const spacer = scroller.firstElementChild as HTMLElement;
    expect(totalLines * 24).toBeGreaterThan(MAX_SCROLL_HEIGHT_PX);
    expect(parseInt(spacer.style.height)).toBe(MAX_SCROLL_HEIGHT_PX);

    scrollTo(scroller, MAX_SCROLL_HEIGHT_PX - window.innerHeight);
    expect(lastRow()).toBe("]");

    scrollTo(scroller, MAX_SCROLL_HEIGHT_PX / 2);
    const middle = firstShownLine();
    expect(Math.abs(middle - totalLines / 2)).toBeLessThan(100);

    scrollTo(scroller, MAX_SCROLL_HEIGHT_PX / 2 + 240);
    expect(firstShownLine()).toBe(middle + 10);

    scrollTo(scroller, 0);
    expect(firstShownLine()).toBe(0);
  }, 30_000);
});
