// The keys the JSON body editor answers itself: the new text and caret for each, over a caret and
// over a selection, the keys left to the editor, and Escape then Tab leaving the editor; the raw
// body keeps the keys of a plain text field.

import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { cleanup, fireEvent } from "@testing-library/react";
import { renderBodyEditor, renderCodeEditor } from "./support/bodyEditorHarness";
import { editorBox, editorText, editorView, preloadCodeEditor, selectInEditor } from "./support/codeEditor";

beforeAll(preloadCodeEditor);
afterEach(cleanup);

type Modifiers = { shiftKey?: boolean; ctrlKey?: boolean; altKey?: boolean; metaKey?: boolean };

function press(text: string, start: number, end: number, key: string, modifiers: Modifiers = {}) {
  const view = renderCodeEditor(text);
  selectInEditor("JSON body", start, end);
  const notPrevented = fireEvent.keyDown(editorBox("JSON body"), { key, ...modifiers });
  const { from, to } = editorView("JSON body").state.selection.main;
  return { ...view, prevented: !notPrevented, text: editorText("JSON body"), selection: [from, to] };
}

describe("handled keys", () => {
  it.each<[string, string, number, number, string, Modifiers, string, number]>([
    ["Tab at the caret", "ab", 1, 1, "Tab", {}, "a    b", 5],
    ["Tab over a selection replaces it", "abcdef", 1, 4, "Tab", {}, "a    ef", 5],
    ["Shift+Tab acts like Tab", "x", 0, 0, "Tab", { shiftKey: true }, "    x", 4],
    ["Enter at the very start adds no indentation", "  x", 0, 0, "Enter", {}, "\n  x", 1],
    ["Enter keeps the line's indentation", "  ab", 3, 3, "Enter", {}, "  a\n  b", 6],
    ["Enter inside leading blanks copies only those before the caret", "    x", 2, 2, "Enter", {}, "  \n    x", 5],
    ["Enter takes the caret's own line", 'a\n\t  "k": 1\nz', 11, 11, "Enter", {}, 'a\n\t  "k": 1\n\t  \nz', 15],
    ["Enter after an opening bracket adds nothing extra", "  {", 3, 3, "Enter", {}, "  {\n  ", 6],
    ["Enter over a selection replaces it", "  abc", 3, 5, "Enter", {}, "  a\n  ", 6],
    ["Enter right after a line break", "a\n", 2, 2, "Enter", {}, "a\n\n", 3],
    ["Shift+Enter acts like Enter", " a", 2, 2, "Enter", { shiftKey: true }, " a\n ", 4],
    ["Alt+Enter acts like Enter", "a", 1, 1, "Enter", { altKey: true }, "a\n", 2],
    ['"{" brings its closer', "ab", 1, 1, "{", {}, "a{}b", 2],
    ['"{" just before "}" comes alone', "}", 0, 0, "{", {}, "{}", 1],
    ['"{" over a selection replaces it with "{}"', "a123b", 1, 4, "{", {}, "a{}b", 2],
    ['"{" over a selection followed by "}" comes alone', "a12}", 1, 3, "{", {}, "a{}", 2],
    ['"[" brings its closer', "", 0, 0, "[", {}, "[]", 1],
    ['"[" just before "]" comes alone', "x]", 1, 1, "[", {}, "x[]", 2],
    ['"[" just before "}" still brings "]"', "}", 0, 0, "[", {}, "[]}", 1],
    ["a double quote brings its partner", "a", 1, 1, '"', {}, 'a""', 2],
    ["a double quote over a selection", "abc", 0, 3, '"', {}, '""', 1],
    ["a double quote over a selection followed by one comes alone", 'ab"', 0, 2, '"', {}, '""', 1],
    ['"{" with Ctrl held acts the same', "", 0, 0, "{", { ctrlKey: true }, "{}", 1],
    ["a double quote before a double quote steps over it", '"ab"', 3, 3, '"', {}, '"ab"', 4],
    ['"}" before "}" steps over it', "{}", 1, 1, "}", {}, "{}", 2],
    ['"]" before "]" steps over it', "[1]", 2, 2, "]", {}, "[1]", 3],
    ["Backspace between braces removes both", "a{}b", 2, 2, "Backspace", {}, "ab", 1],
    ["Backspace between brackets removes both", "[]", 1, 1, "Backspace", {}, "", 0],
    ["Backspace between double quotes removes both", '{""}', 2, 2, "Backspace", {}, "{}", 1],
  ])("%s", (_name, text, start, end, key, modifiers, expected, caret) => {
    const result = press(text, start, end, key, modifiers);
    expect(result.prevented).toBe(true);
    expect(result.handed).toEqual(expected === text ? [] : [expected]);
    expect(result.text).toBe(expected);
    expect(result.selection).toEqual([caret, caret]);
  });

  it("undoes a key's edit in one step, caret included", () => {
    press("ab", 1, 1, "{");
    fireEvent.keyDown(editorBox("JSON body"), { key: "z", ctrlKey: true });
    expect(editorText("JSON body")).toBe("ab");
  });
});

describe("keys left to the editor", () => {
  // A page in a real window inserts the characters of the keys nobody prevents; here they stay
  // out, so the text shows what the handlers alone did.
  it.each<[string, string, number, number, string, Modifiers, string]>([
    ["a closing brace before something else", "{ }", 1, 1, "}", {}, "{ }"],
    ["a closing bracket before a closing brace", "{]", 1, 1, "]", {}, "{]"],
    ["a closer over a selection", "{}", 0, 1, "}", {}, "{}"],
    ["a letter", "{}", 1, 1, "a", {}, "{}"],
    ["Ctrl+Enter, which sends the request", "{}", 1, 1, "Enter", { ctrlKey: true }, "{}"],
    ["Meta+Enter, which sends the request", "{}", 1, 1, "Enter", { metaKey: true }, "{}"],
    ["Backspace between two different brackets deletes one character", "{]", 1, 1, "Backspace", {}, "]"],
    ["Backspace over a selection deletes the selection", "{}", 0, 1, "Backspace", {}, "}"],
    ["Backspace at the start does nothing", "{}", 0, 0, "Backspace", {}, "{}"],
    ["Ctrl+Backspace deletes a word, not the pair", "ab{}", 3, 3, "Backspace", { ctrlKey: true }, "ab}"],
  ])("%s", (_name, text, start, end, key, modifiers, expected) => {
    const result = press(text, start, end, key, modifiers);
    expect(result.text).toBe(expected);
    expect(result.handed).toEqual(expected === text ? [] : [expected]);
  });

  it("leaves keys alone while an input method is composing", () => {
    renderCodeEditor("");
    expect(fireEvent.keyDown(editorBox("JSON body"), { key: "{", isComposing: true })).toBe(true);
    expect(editorText("JSON body")).toBe("");
  });

  it("lets Tab leave the editor right after Escape, and indents again after that", () => {
    renderCodeEditor("x");
    selectInEditor("JSON body", 0);
    fireEvent.keyDown(editorBox("JSON body"), { key: "Escape", keyCode: 27 });
    expect(fireEvent.keyDown(editorBox("JSON body"), { key: "Tab", keyCode: 9 })).toBe(true);
    expect(editorText("JSON body")).toBe("x");
    fireEvent.keyDown(editorBox("JSON body"), { key: "a", keyCode: 65 });
    expect(fireEvent.keyDown(editorBox("JSON body"), { key: "Tab", keyCode: 9 })).toBe(false);
    expect(editorText("JSON body")).toBe("    x");
  });
});

describe("the raw body", () => {
  it.each<[string, string, number, string]>([
    ["leaves brackets unpaired", "ab", 1, "["],
    ["leaves Tab to move the focus on", "ab", 1, "Tab"],
    ["leaves Backspace between a pair to delete one character", "{}", 1, "Backspace"],
  ])("%s, as a plain text field does", (_name, text, at, key) => {
    renderBodyEditor({ body: text, bodyType: "raw" });
    selectInEditor("Raw body", at);
    const notPrevented = fireEvent.keyDown(editorBox("Raw body"), { key });
    if (key !== "Backspace") expect(notPrevented).toBe(true);
    expect(editorText("Raw body")).toBe(key === "Backspace" ? "}" : text);
  });
});
