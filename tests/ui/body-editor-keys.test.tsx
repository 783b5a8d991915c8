// The keys the JSON code editor answers itself: the new text and caret for each, over a caret and
// over a selection, and the keys it leaves to the text area.

import { afterEach, describe, expect, it } from "vitest";
import { cleanup, fireEvent, screen } from "@testing-library/react";
import { renderCodeEditor } from "./support/bodyEditorHarness";

afterEach(cleanup);

type Modifiers = { shiftKey?: boolean; ctrlKey?: boolean; altKey?: boolean; metaKey?: boolean };

function press(text: string, start: number, end: number, key: string, modifiers: Modifiers = {}) {
  const view = renderCodeEditor(text);
  const textarea = screen.getByLabelText<HTMLTextAreaElement>("JSON body");
  textarea.focus();
  textarea.setSelectionRange(start, end);
  const notPrevented = fireEvent.keyDown(textarea, { key, ...modifiers });
  return { ...view, textarea, prevented: !notPrevented };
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
    ["a double quote just before a double quote comes alone", 'x"', 1, 1, '"', {}, 'x""', 2],
    ["a double quote over a selection", "abc", 0, 3, '"', {}, '""', 1],
    ['"{" with Ctrl held acts the same', "", 0, 0, "{", { ctrlKey: true }, "{}", 1],
  ])("%s", (_name, text, start, end, key, modifiers, expected, caret) => {
    const { textarea, prevented, handed } = press(text, start, end, key, modifiers);
    expect(prevented).toBe(true);
    expect(handed).toEqual([expected]);
    expect(textarea.value).toBe(expected);
    expect([textarea.selectionStart, textarea.selectionEnd]).toEqual([caret, caret]);
  });

  it("places the caret even when the edit leaves the text as it was", () => {
    const { textarea, handed } = press("a    b", 1, 5, "Tab");
    expect(handed).toEqual(["a    b"]);
    expect([textarea.selectionStart, textarea.selectionEnd]).toEqual([5, 5]);
  });
});

describe("keys left to the text area", () => {
  it.each<[string, string, Modifiers]>([
    ["a closing brace, even before a closing brace", "}", {}],
    ["a closing bracket", "]", {}],
    ["Backspace", "Backspace", {}],
    ["a letter", "a", {}],
    ["Ctrl+Enter, which sends the request", "Enter", { ctrlKey: true }],
    ["Meta+Enter, which sends the request", "Enter", { metaKey: true }],
  ])("%s", (_name, key, modifiers) => {
    const { prevented, handed, textarea } = press("{}", 1, 1, key, modifiers);
    expect(prevented).toBe(false);
    expect(handed).toEqual([]);
    expect(textarea.value).toBe("{}");
  });

  it("leaves keys alone while an input method is composing", () => {
    renderCodeEditor("");
    const textarea = screen.getByLabelText<HTMLTextAreaElement>("JSON body");
    expect(fireEvent.keyDown(textarea, { key: "Enter", isComposing: true })).toBe(true);
    expect(textarea.value).toBe("");
  });
});

describe("through the browser's own insertion", () => {
  // Stands in for the browser's insertText command: it replaces the selection and reports the new
  // text with an input event, as a real text area does.
  function installInsertText(result: boolean) {
    const calls: unknown[][] = [];
    const setValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
    Object.defineProperty(document, "execCommand", {
      configurable: true,
      value: (command: string, showUi: boolean, text: string) => {
        calls.push([command, showUi, text]);
        if (!result) return false;
        const area = document.activeElement as HTMLTextAreaElement;
        const { selectionStart: start, selectionEnd: end, value } = area;
        setValue.call(area, value.slice(0, start) + text + value.slice(end));
        area.setSelectionRange(start + text.length, start + text.length);
        area.dispatchEvent(new Event("input", { bubbles: true }));
        return true;
      },
    });
    return calls;
  }

  afterEach(() => {
    delete (document as { execCommand?: unknown }).execCommand;
  });

  it("inserts through it, so the edit stays undoable, and still places the caret", () => {
    const calls = installInsertText(true);
    const { textarea, handed } = press("ab", 1, 1, "{");
    expect(calls).toEqual([["insertText", false, "{}"]]);
    expect(handed).toEqual(["a{}b"]);
    expect([textarea.value, textarea.selectionStart, textarea.selectionEnd]).toEqual(["a{}b", 2, 2]);
  });

  it("falls back to handing up the text when the browser refuses", () => {
    const calls = installInsertText(false);
    const { textarea, handed } = press("  x", 3, 3, "Enter");
    expect(calls).toHaveLength(1);
    expect(handed).toEqual(["  x\n  "]);
    expect([textarea.value, textarea.selectionStart]).toEqual(["  x\n  ", 6]);
  });
});
