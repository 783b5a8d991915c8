// What the JSON body editor shows: every character as text, the colours of the token kinds, the
// text box's name and attributes, and only the lines near the view of a large body.

import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { cleanup, screen } from "@testing-library/react";
import { renderCodeEditor } from "./support/bodyEditorHarness";
import { editorBox, preloadCodeEditor, typeInEditor } from "./support/codeEditor";

beforeAll(preloadCodeEditor);
afterEach(cleanup);

const box = () => screen.getByTestId("json-code-editor");
const lines = () => [...box().querySelectorAll<HTMLElement>(".cm-line")];

function spanWithText(text: string): HTMLElement {
  const span = [...box().querySelectorAll("span")].find((candidate) => candidate.textContent === text);
  if (!span) throw new Error(`no span holds ${JSON.stringify(text)}`);
  return span;
}

describe("what the JSON editor shows", () => {
  it("shows markup in a body as text and never as elements", () => {
    const text =
      '{\n  "html": "<img src=x onerror=alert(1)>",\n  "entity": "&amp; &lt;b&gt;",\n  <script>alert(2)</script>\n}';
    renderCodeEditor(text);
    expect(box().querySelector("img, script, b")).toBeNull();
    expect(lines().map((line) => line.textContent)).toEqual(text.split("\n"));
    expect(spanWithText('"<img src=x onerror=alert(1)>"')).toHaveClass("text-green-700");
  });

  it.each([
    ['"key"', "key", ["font-semibold", "text-purple-600", "dark:text-purple-400"]],
    ['"text"', "string", ["text-green-700", "dark:text-green-400"]],
    ["true", "boolean", ["font-bold", "text-orange-700", "dark:text-orange-400"]],
    ["false", "boolean", ["font-bold", "text-orange-700", "dark:text-orange-400"]],
    ["null", "null", ["italic", "text-gray-500", "dark:text-gray-400"]],
    ["-1.5e3", "number", ["text-blue-600", "dark:text-blue-400"]],
  ])("colours %s as a %s", (token, _kind, classes) => {
    renderCodeEditor('{"key": ["text", true, false, null, -1.5e3]}');
    expect(spanWithText(token)).toHaveClass(...classes);
  });

  it("keeps brackets and punctuation in the base colour of the box, light and dark", () => {
    renderCodeEditor('{"a": [1]}');
    expect(box()).toHaveClass("text-gray-800", "dark:text-gray-200", "bg-gray-50", "dark:bg-gray-900");
    const plain = [...lines()[0].childNodes].filter((node) => node.nodeType === Node.TEXT_NODE);
    expect(plain.map((node) => node.textContent).join("")).toBe("{: []}");
  });

  it("shows CR LF and lone CR as line breaks", () => {
    renderCodeEditor('{\r\n"a": 1\r}');
    expect(lines().map((line) => line.textContent)).toEqual(["{", '"a": 1', "}"]);
  });

  it("follows the text as it changes", () => {
    renderCodeEditor("[1]");
    typeInEditor("JSON body", '[1, "two"]');
    expect(spanWithText('"two"')).toHaveClass("text-green-700");
  });

  it("is a text box named JSON body that is not spell-checked or corrected", () => {
    renderCodeEditor("{}");
    const text = editorBox("JSON body");
    expect(text).toHaveAttribute("contenteditable", "true");
    expect(text).toHaveAttribute("aria-multiline", "true");
    for (const [name, value] of [
      ["spellcheck", "false"],
      ["autocapitalize", "off"],
      ["autocorrect", "off"],
    ])
      expect(text).toHaveAttribute(name, value);
  });

  it("draws only the lines near the view of a large body, and the first ones in order", () => {
    const items = Array.from({ length: 20000 }, (_, i) => `  {"id": ${i}, "name": "item ${i}"}`);
    renderCodeEditor(`[\n${items.join(",\n")}\n]`);
    const drawn = lines();
    expect(drawn.length).toBeGreaterThan(0);
    expect(drawn.length).toBeLessThan(items.length / 10);
    expect(drawn.slice(0, 2).map((line) => line.textContent)).toEqual(["[", items[0] + ","]);
  });
});
