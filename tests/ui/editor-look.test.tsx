// The font size and word wrap settings where the user sees them: the body editors (JSON and raw)
// and the response (tree rows and the height the virtual scroll works with, the plain-text body),
// following each change at once.

import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { defaultSettings, settingsStore } from "../../ui/core";
import { ResponseBodyView } from "../../ui/screens/response";
import { editorLookOf } from "../../ui/screens/shared/editorLook";
import { renderBodyEditor } from "./support/bodyEditorHarness";
import { editorBox, preloadCodeEditor } from "./support/codeEditor";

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
  beforeAll(preloadCodeEditor);

  it.each([
    ["JSON body", "json", "json-code-editor", false],
    ["Raw body", "raw", "raw-code-editor", true],
  ])("draw the %s at the font size, wrapping long lines with word wrap on: %s", (label, bodyType, testId, wraps) => {
    renderBodyEditor({ bodyType, body: '{"a": "a long line"}'.repeat(50) });
    const box = screen.getByTestId(testId);
    const text = editorBox(label);
    // The editor takes the font size and line height from the box around it.
    expect(box).toContainElement(text);
    for (const [size, line] of [
      [16, 23],
      [10, 14],
    ]) {
      set("editor_font_size", size);
      expect(box).toHaveStyle({ fontSize: `${size}px`, lineHeight: `${line}px` });
    }
    const wrapped = () => editorBox(label).classList.contains("cm-lineWrapping");
    expect(wrapped()).toBe(wraps);
    set("word_wrap", false);
    expect(wrapped()).toBe(false);
    set("word_wrap", true);
    expect(wrapped()).toBe(wraps);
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
