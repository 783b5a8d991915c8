// The font size and word wrap settings where the user sees them: the body editors (the JSON
// editor's text area and its coloured layer alike, the raw text area) and the response (tree rows
// and the height the virtual scroll works with, the plain-text body), following each change at once.

import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { defaultSettings, settingsStore } from "../../ui/core";
import { ResponseBodyView } from "../../ui/screens/response";
import { editorLookOf } from "../../ui/screens/shared/editorLook";
import { renderBodyEditor, renderCodeEditor } from "./support/bodyEditorHarness";

afterEach(() => {
  cleanup();
  settingsStore.setSettings(defaultSettings);
});

const set = (key: string, value: number | boolean) => act(() => settingsStore.updateSetting(key, value));

function showBody(body: string) {
  render(
    <div style={{ position: "relative", height: 600 }}>
      <ResponseBodyView data={body} />
    </div>,
  );
}

describe("the look the settings give", () => {
  it.each([
    ["the default", 14, true, { fontSize: 14, lineHeight: 20, treeLineHeight: 24, wordWrap: true }],
    ["a larger font, no wrap", 21, false, { fontSize: 21, lineHeight: 30, treeLineHeight: 36, wordWrap: false }],
    ["a size under the slider's range", 4, true, { fontSize: 10, lineHeight: 14, treeLineHeight: 17, wordWrap: true }],
    ["a size over it", 90, true, { fontSize: 24, lineHeight: 34, treeLineHeight: 41, wordWrap: true }],
    ["a damaged size", Number.NaN, "yes", { fontSize: 14, lineHeight: 20, treeLineHeight: 24, wordWrap: true }],
  ])("%s", (_case, fontSize, wordWrap, look) => {
    expect(editorLookOf(fontSize, wordWrap)).toEqual(look);
  });
});

describe("the body editors", () => {
  it("draw the JSON text area and its layer at the font size, lines of one height, as it changes", () => {
    renderCodeEditor('{\n  "a": 1\n}');
    const area = screen.getByLabelText("JSON body");
    const layer = screen.getByTestId("json-highlight-layer");
    const rows = () => [...screen.getByTestId("json-highlight-lines").children];
    for (const [size, line] of [
      [14, 20],
      [18, 26],
      [10, 14],
    ]) {
      set("editor_font_size", size);
      for (const element of [area, layer])
        expect(element).toHaveStyle({ fontSize: `${size}px`, lineHeight: `${line}px` });
      for (const row of rows()) expect(row).toHaveStyle({ height: `${line}px` });
    }
  });

  it("draw the raw body at the font size, wrapping long lines only with word wrap on", () => {
    renderBodyEditor({ bodyType: "raw", body: "a long line ".repeat(50) });
    const area = screen.getByRole("textbox", { name: "Raw body" });
    set("editor_font_size", 16);
    expect(area).toHaveStyle({ fontSize: "16px", lineHeight: "23px" });
    expect(area).toHaveAttribute("wrap", "soft");
    expect(area).toHaveClass("whitespace-pre-wrap");
    set("word_wrap", false);
    expect(area).toHaveAttribute("wrap", "off");
    expect(area).toHaveClass("whitespace-pre", "overflow-x-auto");
    expect(area).not.toHaveClass("whitespace-pre-wrap");
  });
});

describe("the response", () => {
  it("sizes the tree's rows, and the height it scrolls through, by the font size", () => {
    const body = JSON.stringify(Array.from({ length: 40 }, (_, i) => i));
    showBody(body);
    const rows = () => [...document.querySelectorAll<HTMLElement>("[data-tree-line]")];
    const spacer = () => screen.getByLabelText("Response body").firstElementChild as HTMLElement;
    // 42 lines: the brackets and 40 elements, with 16 px of padding above and below.
    expect(spacer()).toHaveStyle({ height: `${42 * 24 + 32}px` });
    set("editor_font_size", 21);
    expect(screen.getByLabelText("Response body")).toHaveStyle({ fontSize: "21px" });
    for (const row of rows()) expect(row).toHaveStyle({ height: "36px" });
    expect(spacer()).toHaveStyle({ height: `${42 * 36 + 32}px` });
    // The drawn window sits where its first line falls at that height.
    expect(rows()[0].parentElement).toHaveStyle({ top: "16px" });
  });

  it("draws a plain-text body at the font size, wrapping only with word wrap on", () => {
    showBody("not json ".repeat(100));
    const pre = screen.getByTestId("plain-text-body");
    set("editor_font_size", 12);
    expect(pre).toHaveStyle({ fontSize: "12px", lineHeight: "17px" });
    expect(pre).toHaveClass("whitespace-pre-wrap", "wrap-anywhere");
    set("word_wrap", false);
    expect(pre).toHaveClass("whitespace-pre");
    expect(pre).not.toHaveClass("whitespace-pre-wrap", "wrap-anywhere");
  });
});
