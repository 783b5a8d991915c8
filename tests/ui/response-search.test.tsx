// Searching the shown response body: Ctrl+F opens the bar where it belongs to the pane, the count
// and the steps between matches, keys and values told apart, a match inside a collapsed container
// opened, scrolled to and marked, a body that is not JSON searched as text with every drawn match
// marked, and Escape giving the focus back.

import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { ResponseBodyView } from "../../ui/screens/response";

afterEach(cleanup);

function showBody(body: string) {
  return render(
    <>
      <input aria-label="Elsewhere" />
      <section aria-label="Response" style={{ position: "relative", height: 600 }}>
        <ResponseBodyView data={body} />
      </section>
    </>,
  );
}

const pressCtrlF = (target: Element = document.body) => fireEvent.keyDown(target, { key: "f", ctrlKey: true });
const searchField = () => screen.getByRole("textbox", { name: "Search response" });
const countText = () => within(screen.getByRole("search")).getByRole("status").textContent;

function search(text: string) {
  fireEvent.change(searchField(), { target: { value: text } });
}

/** The row holding the current match, and the current match's text. */
function currentMatch() {
  const mark = document.querySelector("mark[data-current-match]");
  return { row: mark?.closest("[data-tree-line]")?.textContent ?? null, text: mark?.textContent ?? null };
}

// Far more lines than are drawn at once: the matches are well below the first screen.
const filler = Array.from({ length: 150 }, (_, k) => ({ k }));
const body = JSON.stringify({
  intro: filler,
  deep: { inner: { needle: "Find me" } },
  tail: "a NEEDLE in a value",
});

describe("opening and closing the search", () => {
  it("opens on Ctrl+F from the pane or the window, not from a text field elsewhere, and Escape gives the focus back", async () => {
    showBody(body);
    const chevron = within(await screen.findByLabelText("Response body")).getAllByRole("button")[0];

    pressCtrlF(screen.getByRole("textbox", { name: "Elsewhere" }));
    expect(screen.queryByRole("search")).toBeNull();

    chevron.focus();
    pressCtrlF(chevron);
    await waitFor(() => expect(searchField()).toHaveFocus());
    expect(within(screen.getByRole("search")).getByRole("button", { name: "Both" })).toHaveAttribute(
      "aria-pressed",
      "true",
    );
    expect(screen.getByRole("button", { name: "Match case" })).toHaveAttribute("aria-pressed", "false");

    fireEvent.keyDown(searchField(), { key: "Escape" });
    expect(screen.queryByRole("search")).toBeNull();
    expect(chevron).toHaveFocus();

    pressCtrlF();
    expect(screen.getByRole("search")).toBeInTheDocument();
  });
});

describe("finding matches in a JSON body", () => {
  it("opens the collapsed container hiding the match, scrolls to its line and marks it; Enter and Shift+Enter step", async () => {
    showBody(body);
    const scroller = await screen.findByLabelText("Response body");
    fireEvent.click(within(scroller).getAllByRole("button")[0]);
    expect(document.querySelectorAll("[data-tree-line]")).toHaveLength(1);

    pressCtrlF();
    search("needle");
    await waitFor(() => expect(countText()).toBe("1 of 2"));
    await waitFor(() => expect(currentMatch()).toEqual({ row: '"needle": "Find me"', text: "needle" }));
    expect(within(scroller).getAllByRole("button")[0]).toHaveAttribute("aria-expanded", "true");
    expect(scroller.scrollTop).toBeGreaterThan(150 * 3 * 24 - 600);

    fireEvent.keyDown(searchField(), { key: "Enter" });
    await waitFor(() => expect(currentMatch()).toEqual({ row: '"tail": "a NEEDLE in a value"', text: "NEEDLE" }));
    expect(countText()).toBe("2 of 2");

    fireEvent.keyDown(searchField(), { key: "Enter", shiftKey: true });
    await waitFor(() => expect(countText()).toBe("1 of 2"));
    expect(currentMatch().text).toBe("needle");
  });

  it.each([
    ["Keys", false, "1 of 1", "needle"],
    ["Values", false, "1 of 1", "NEEDLE"],
    ["Both", true, "1 of 1", "needle"],
    ["Values", true, "No matches", null],
  ])("in %s, case-sensitive %s, counts %s", async (scope, caseSensitive, count, current) => {
    showBody(body);
    await screen.findByLabelText("Response body");
    pressCtrlF();
    fireEvent.click(screen.getByRole("button", { name: scope }));
    if (caseSensitive) fireEvent.click(screen.getByRole("button", { name: "Match case" }));
    search("needle");
    await waitFor(() => expect(countText()).toBe(count));
    await waitFor(() => expect(currentMatch().text).toBe(current));
  });

  it("marks every match drawn, and the current one apart", async () => {
    showBody('{"ab": "ab ab", "x": "AB"}');
    await screen.findByLabelText("Response body");
    pressCtrlF();
    search("ab");
    await waitFor(() => expect(countText()).toBe("1 of 4"));
    const marks = Array.from(document.querySelectorAll("mark"), (mark) => [
      mark.textContent,
      mark.hasAttribute("data-current-match"),
    ]);
    expect(marks).toEqual([
      ["ab", true],
      ["ab", false],
      ["ab", false],
      ["AB", false],
    ]);
  });
});

describe("finding matches through a JSON string's escapes", () => {
  /** The marks in the tree: their text, and whether each is the current match. */
  const marksShown = () =>
    Array.from(document.querySelectorAll("mark"), (mark) => [
      mark.textContent,
      mark.hasAttribute("data-current-match"),
    ]);

  it.each<[string, string, string, number, Array<[string, boolean]>]>([
    [
      "escaped quotes and letters together",
      String.raw`{"note": "caf\u00e9 \"cr\u00e8me\" and \u00e9clair"}`,
      'é "crè',
      0,
      [['é "crè', true]],
    ],
    [
      "the second of two escaped matches in one value",
      String.raw`{"k\u00e9y": "\u00e9t\u00e9"}`,
      "é",
      2,
      [
        ["é", false],
        ["é", false],
        ["é", true],
      ],
    ],
    [
      // The field keeps no line break, but a pasted tab stays.
      "a tab the tree shows as a space",
      String.raw`{"cells": "one  two\tthree"}`,
      "two\tth",
      0,
      [["two th", true]],
    ],
  ])("marks %s whole in the tree", async (_, json, query, steps, marks) => {
    showBody(json);
    await screen.findByLabelText("Response body");
    pressCtrlF();
    search(query);
    await waitFor(() => expect(countText()).toMatch(/^1 of /));
    for (let step = 0; step < steps; step++) fireEvent.keyDown(searchField(), { key: "Enter" });
    await waitFor(() => expect(marksShown()).toEqual(marks));
  });
});

describe("finding matches in a body that is not JSON", () => {
  it("searches the whole text, marks the current match and offers no keys or values", async () => {
    const text = Array.from({ length: 3000 }, (_, line) => `line ${line}`).join("\n") + "\nthe Needle at the end";
    showBody(text);
    pressCtrlF();
    expect(screen.queryByRole("button", { name: "Keys" })).toBeNull();
    search("needle");
    await waitFor(() => expect(countText()).toBe("1 of 1"));
    await waitFor(() => expect(document.querySelector("mark[data-current-match]")?.textContent).toBe("Needle"));
    expect(document.querySelector("pre")?.textContent).toBe(text);
  });

  const marks = (within: ParentNode = document) =>
    Array.from(within.querySelectorAll("mark"), (mark) => [mark.textContent, mark.hasAttribute("data-current-match")]);

  it("marks every match in the text, and the current one apart as Enter steps", async () => {
    const text = "ab ab\nxAB\nnothing here\nlast ab";
    showBody(text);
    pressCtrlF();
    search("ab");
    await waitFor(() => expect(countText()).toBe("1 of 4"));
    await waitFor(() => expect(marks()[0]).toEqual(["ab", true]));
    expect(marks()).toEqual([
      ["ab", true],
      ["ab", false],
      ["AB", false],
      ["ab", false],
    ]);
    fireEvent.keyDown(searchField(), { key: "Enter" });
    await waitFor(() => expect(countText()).toBe("2 of 4"));
    await waitFor(() =>
      expect(marks()).toEqual([
        ["ab", false],
        ["ab", true],
        ["AB", false],
        ["ab", false],
      ]),
    );
    expect(document.querySelector("pre")?.textContent).toBe(text);
    fireEvent.keyDown(searchField(), { key: "Escape" });
    expect(document.querySelector("mark")).toBeNull();
  });

  describe("a long text in chunks", () => {
    // The engine tells which chunks are on the screen; jsdom lays nothing out, so this stands in
    // for it, saying that only the chunk starting at `onScreen` is.
    let onScreen = -1;
    beforeEach(() => {
      class ScreenObserver {
        constructor(private readonly report: (entries: Array<{ target: Element; isIntersecting: boolean }>) => void) {}
        observe(target: HTMLElement) {
          setTimeout(
            () => this.report([{ target, isIntersecting: Number(target.dataset.chunkStart) === onScreen }]),
            0,
          );
        }
        disconnect() {}
      }
      Object.defineProperty(globalThis, "IntersectionObserver", { configurable: true, value: ScreenObserver });
    });
    afterEach(() => Reflect.deleteProperty(globalThis, "IntersectionObserver"));

    it("marks the matches of the chunks on the screen, and the current match wherever it is", async () => {
      const text = Array.from({ length: 12_000 }, (_, line) => `row ${line} has a needle`).join("\n");
      showBody(text);
      const chunks = await waitFor(() => {
        const found = document.querySelectorAll<HTMLElement>("[data-chunk-start]");
        expect(found.length).toBeGreaterThan(3);
        return Array.from(found);
      });
      onScreen = Number(chunks[2].dataset.chunkStart);
      pressCtrlF();
      search("NEEDLE");
      // Marking 12,000 lines in the page's test DOM takes seconds when nothing is warmed up yet.
      await waitFor(() => expect(countText()).toBe("1 of 12,000"), { timeout: 15_000 });
      await waitFor(() => expect(marks(chunks[0])).toEqual([["needle", true]]), { timeout: 15_000 });
      await waitFor(() => expect(marks(chunks[2]).length).toBeGreaterThan(0));
      const inChunk = chunks[2].textContent!.split("needle").length - 1;
      expect(marks(chunks[2])).toEqual(Array.from({ length: inChunk }, () => ["needle", false]));
      expect(marks(chunks[1])).toEqual([]);
      expect(marks(chunks[3])).toEqual([]);
      expect(document.querySelector("pre")?.textContent).toBe(text);
    });
  });

  it("says so when nothing matches, and a new query replaces the one before", async () => {
    showBody("alpha beta gamma");
    pressCtrlF();
    search("zeta");
    await waitFor(() => expect(countText()).toBe("No matches"));
    search("a");
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    search("gamma");
    await waitFor(() => expect(countText()).toBe("1 of 1"));
    expect(screen.getByRole("button", { name: "Next match" })).toBeEnabled();
  });
});
