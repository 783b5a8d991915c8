// The coloured layer under the JSON text area: every character shown as text, the token colours,
// the scroll offsets it follows, and the window of lines and columns it draws.

import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { settingsStore } from "../../ui/core";
import { renderCodeEditor } from "./support/bodyEditorHarness";
import { advanceHighlight } from "../../ui/screens/editor/body/highlight/highlightSnapshot";
import { drawnLine } from "../../ui/screens/editor/body/code/lineSegments";
import { LONG_LINE, visibleColumns, visibleLines } from "../../ui/screens/editor/body/code/layerWindow";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const layer = () => screen.getByTestId("json-highlight-layer");
const drawnRows = () => [...screen.getByTestId("json-highlight-lines").children] as HTMLElement[];
const textarea = () => screen.getByLabelText<HTMLTextAreaElement>("JSON body");

function spanWithText(text: string): HTMLElement {
  const span = [...layer().querySelectorAll("span")].find((candidate) => candidate.textContent === text);
  if (!span) throw new Error(`no span holds ${JSON.stringify(text)}`);
  return span;
}

describe("what the layer shows", () => {
  it("shows markup in a body as text and never as elements", () => {
    const text =
      '{\n  "html": "<img src=x onerror=alert(1)>",\n  "entity": "&amp; &lt;b&gt;",\n  <script>alert(2)</script>\n}';
    renderCodeEditor(text);
    expect(layer().querySelector("img, script, b")).toBeNull();
    expect(drawnRows().map((row) => row.textContent)).toEqual(text.split("\n"));
    expect(spanWithText('"<img src=x onerror=alert(1)>"')).toHaveClass("text-green-700");
  });

  it.each([
    ['"key":', "key", ["font-semibold", "text-purple-600", "dark:text-purple-400"]],
    ['"text"', "string", ["text-green-700", "dark:text-green-400"]],
    ["true", "boolean", ["font-bold", "text-orange-700", "dark:text-orange-400"]],
    ["false", "boolean", ["font-bold", "text-orange-700", "dark:text-orange-400"]],
    ["null", "null", ["italic", "text-gray-500", "dark:text-gray-400"]],
    ["-1.5e3", "number", ["text-blue-600", "dark:text-blue-400"]],
    ["42", "number inside a word", ["text-blue-600", "dark:text-blue-400"]],
  ])("colours %s as a %s", (token, _kind, classes) => {
    renderCodeEditor('{"key": ["text", true, false, null, -1.5e3, abc42def]}');
    expect(spanWithText(token)).toHaveClass(...classes);
  });

  it("keeps plain text in the base colour and a string running over lines green on each", () => {
    renderCodeEditor('[ "one\ntwo" ]');
    expect(layer()).toHaveClass("text-gray-800", "dark:text-gray-200");
    expect(spanWithText("[ ")).not.toHaveAttribute("class");
    expect(spanWithText('"one')).toHaveClass("text-green-700");
    expect(spanWithText('two"')).toHaveClass("text-green-700");
  });

  it("gives an empty text nothing coloured and keeps every empty line's height", () => {
    renderCodeEditor("\n\n");
    expect(drawnRows()).toHaveLength(3);
    for (const row of drawnRows()) {
      expect(row).toHaveClass("whitespace-pre");
      expect(row).toHaveStyle({ height: "20px" });
    }
    expect(layer().querySelectorAll("span")).toHaveLength(0);
  });

  it("shows CR LF and lone CR as the line breaks the text area shows", () => {
    renderCodeEditor('{\r\n"a": 1\r}');
    expect(drawnRows().map((row) => row.textContent)).toEqual(["{", '"a": 1', "}"]);
  });

  it("follows the text as it changes", () => {
    renderCodeEditor("[1]");
    fireEvent.change(textarea(), { target: { value: '[1, "two"]' } });
    expect(spanWithText('"two"')).toHaveClass("text-green-700");
    expect(layer()).toHaveAttribute("data-text-length", "10");
  });
});

describe("layers and scrolling", () => {
  it("lays a transparent, unwrapped text area over a layer that takes no input", () => {
    act(() => settingsStore.updateSetting("editor_font_size", 22));
    renderCodeEditor("{}");
    const area = textarea();
    expect(area).toHaveAttribute("wrap", "off");
    expect(area).toHaveAttribute("spellcheck", "false");
    expect(area).toHaveAttribute("autocapitalize", "off");
    expect(area).toHaveAttribute("autocomplete", "off");
    expect(area).toHaveAttribute("autocorrect", "off");
    expect(area).toHaveClass("text-transparent", "caret-black", "dark:caret-white", "resize-none", "outline-none");
    expect(layer()).toHaveAttribute("aria-hidden", "true");
    expect(layer()).toHaveClass("pointer-events-none", "select-none", "overflow-hidden");
    // Text area and layer share the font size setting and the line height that goes with it,
    // so the coloured glyphs stay under the typed ones.
    for (const element of [area, layer()]) {
      expect(element).toHaveClass("font-[monospace]");
      expect(element).toHaveStyle({ fontSize: "22px", lineHeight: "31px" });
    }
    for (const row of drawnRows()) expect(row).toHaveStyle({ height: "31px" });
    expect(area).toHaveClass("p-[8px]", "whitespace-pre");
    act(() => settingsStore.updateSetting("editor_font_size", 14));
  });

  it("moves the layer by the text area's scroll offsets", () => {
    const text = Array.from({ length: 400 }, (_, i) => `"line ${i}": ${i},`).join("\n");
    renderCodeEditor(text);
    const area = textarea();
    area.scrollTop = 3000;
    area.scrollLeft = 45;
    fireEvent.scroll(area);
    const rows = drawnRows();
    const first = Number(/"line (\d+)"/.exec(rows[0].textContent!)![1]);
    // Line 150 starts at 8 + 150 * 20 = 3008 in the text area, which is 8 px below its top.
    const lineAtTop = 150;
    expect(first).toBeLessThanOrEqual(lineAtTop);
    expect(first).toBeGreaterThan(0);
    const y = 8 + first * 20 - 3000;
    expect(screen.getByTestId("json-highlight-lines").style.transform).toBe(`translate(${8 - 45}px, ${y}px)`);
    expect(rows[lineAtTop - first].textContent).toBe(`"line ${lineAtTop}": ${lineAtTop},`);
  });
});

describe("drawing only what is near the view", () => {
  const viewport = (top: number, left = 0) => ({ top, left, width: 800, height: 400 });

  it("draws the lines in view with a margin, in whole blocks", () => {
    expect(visibleLines(viewport(0), 10_000)).toEqual({ from: 0, to: 64 });
    const around = visibleLines(viewport(100_000), 10_000);
    expect(around.from).toBeLessThanOrEqual(Math.floor((100_000 - 8) / 20));
    expect(around.to).toBeGreaterThan(Math.floor((100_400 - 8) / 20));
    expect(around.to - around.from).toBeLessThanOrEqual(96);
    expect(visibleLines(viewport(100_010), 10_000)).toEqual(around);
    expect(visibleLines(viewport(0), 3)).toEqual({ from: 0, to: 3 });
  });

  it("cuts a long ASCII line to the columns near the view and places the cut exactly", () => {
    const line = '{"data": "' + "x".repeat(50_000) + '"}';
    const snapshot = advanceHighlight(null, line);
    const columns = visibleColumns(viewport(0, 8 + 20_000 * 8), 8);
    const drawn = drawnLine(snapshot, 0, columns);
    expect(drawn.skippedColumns).toBe(columns.from);
    expect(columns.from).toBeLessThanOrEqual(20_000);
    expect(columns.from + drawn.text.length).toBeGreaterThan(20_000 + 800 / 8);
    expect(drawn.text).toBe(line.slice(columns.from, columns.to));
    expect(drawn.segments).toEqual([{ kind: "string", text: drawn.text }]);
  });

  it("draws short lines whole", () => {
    const short = "[" + "1,".repeat(LONG_LINE / 4) + "]";
    const drawn = drawnLine(advanceHighlight(null, short), 0, visibleColumns(viewport(0, 40_000), 8));
    expect([drawn.text, drawn.skippedColumns, drawn.segments.length]).toEqual([short, 0, 2 * (LONG_LINE / 4) + 1]);
  });

  it("draws the rest of a long line with other characters as plain text, never splitting one", () => {
    // An emoji (two UTF-16 units) and an e with a combining accent, between coloured tokens.
    const text = "[" + '"\u00e9\u{1f600}e\u0301", 12, '.repeat(2000) + "0]";
    const snapshot = advanceHighlight(null, text);
    for (const left of [0, 8 * 5000, 8 * 5001, 8 * 5002, 8 * 5003]) {
      const columns = visibleColumns(viewport(0, left), 8);
      const drawn = drawnLine(snapshot, 0, columns);
      expect(drawn.skippedColumns).toBe(0);
      expect(drawn.segments.map((segment) => segment.text).join("")).toBe(text);
      const coloured = drawn.segments.filter((segment) => segment.kind !== null);
      expect(coloured.length).toBeGreaterThan(0);
      expect(coloured.length).toBeLessThan(2000);
      for (const segment of drawn.segments) {
        expect(segment.text).not.toMatch(/^[\udc00-\udfff\u0301]|[\ud800-\udbff]$/);
      }
    }
  });

  it("indents the drawn part of a long line by the measured character width", () => {
    // jsdom lays nothing out; give the measuring run a width of 8.5 px per character.
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
      return { width: (this.textContent ?? "").length * 8.5 } as DOMRect;
    });
    const line = "[" + "1234567,".repeat(10_000) + "0]";
    renderCodeEditor(line);
    const area = textarea();
    area.scrollLeft = 8.5 * 40_000;
    fireEvent.scroll(area);
    const row = drawnRows()[0];
    const skipped = Number.parseFloat(row.style.paddingLeft) / 8.5;
    expect(Number.isInteger(skipped) && skipped > 30_000 && skipped <= 40_000).toBe(true);
    expect(row.textContent).toBe(line.slice(skipped, skipped + row.textContent!.length));
    expect(row.textContent!.length).toBeLessThan(line.length / 10);
  });
});
