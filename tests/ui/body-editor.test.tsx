// The Body section: the body-type radios and what each type shows, the JSON editor's validity
// border, the raw editor working on the same body text as the JSON editor, and the two form
// types sharing one table of rows.

import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { renderBodyEditor } from "./support/bodyEditorHarness";
import type { VariableScope } from "../../ui/core";
import { IMMEDIATE_PARSE_LIMIT } from "../../ui/screens/editor/body/useJsonValidity";
import { editorText, preloadCodeEditor, typeInEditor } from "./support/codeEditor";
import { HAND_UP_PAUSE_MS } from "../../ui/screens/editor/body/code/deferredHandUp";

beforeAll(preloadCodeEditor);
afterEach(cleanup);

const radios = () => screen.getAllByRole<HTMLInputElement>("radio");
const jsonText = () => editorText("JSON body");
const codeEditor = () => screen.getByTestId("json-code-editor");
const typeInJson = (value: string) => typeInEditor("JSON body", value);
const choose = (label: string) => fireEvent.click(screen.getByLabelText(label));

const NONE_TEXT = "This request does not have a body";

describe("body-type radios", () => {
  it("lists the six types in order, in one group, with the current one checked", () => {
    renderBodyEditor({ bodyType: "form-data" });
    expect(radios().map((radio) => radio.value)).toEqual([
      "none",
      "json",
      "form-data",
      "x-www-form-urlencoded",
      "raw",
      "file",
    ]);
    expect(radios().map((radio) => radio.labels![0].textContent)).toEqual([
      "None",
      "JSON",
      "Form Data",
      "x-www-form-urlencoded",
      "Raw",
      "File",
    ]);
    expect(radios().every((radio) => radio.name === "bodyType")).toBe(true);
    expect(
      radios()
        .filter((radio) => radio.checked)
        .map((radio) => radio.value),
    ).toEqual(["form-data"]);
    expect(screen.getByText("Form Data")).toHaveClass("font-medium", "text-gray-900", "dark:text-white");
    expect(screen.getByText("JSON")).toHaveClass("text-gray-500", "dark:text-gray-400");
    expect(screen.getByText("JSON")).not.toHaveClass("font-medium");
  });

  it("sets only the type when another is chosen: the body stays and is not handed up", () => {
    const { handed } = renderBodyEditor({ body: '{"a":1}', bodyType: "none" });
    choose("JSON");
    expect(handed.bodyTypes).toEqual(["json"]);
    expect(handed.bodies).toEqual([]);
    expect(jsonText()).toBe('{"a":1}');
    expect(screen.getByLabelText<HTMLInputElement>("JSON").checked).toBe(true);
  });

  it("type none shows its text and no editor", () => {
    renderBodyEditor({ body: "kept", bodyType: "none" });
    expect(screen.getByText(NONE_TEXT)).toBeInTheDocument();
    expect(screen.queryByRole("textbox")).toBeNull();
  });

  it.each(["form-data", "x-www-form-urlencoded"])("type %s shows the form rows, not the body text", (bodyType) => {
    renderBodyEditor({ body: "kept", bodyType, formFields: [{ key: "name", value: "Ada", active: true }] });
    const table = screen.getByRole("table", { name: "Form fields" });
    expect(within(table).getByRole("textbox", { name: "Key 1" })).toHaveValue("name");
    expect(within(table).getByRole("textbox", { name: "Value 1" })).toHaveValue("Ada");
    expect(screen.queryByDisplayValue("kept")).toBeNull();
  });

  it("keeps the form rows across the two form types and hands edits up", () => {
    const { handed } = renderBodyEditor({ bodyType: "form-data" });
    fireEvent.change(screen.getByRole("textbox", { name: "New key" }), { target: { value: "q" } });
    choose("x-www-form-urlencoded");
    expect(screen.getByRole("textbox", { name: "Key 1" })).toHaveValue("q");
    expect(handed.formFields).toEqual([[{ key: "q", value: "", active: true }]]);
    expect(handed.bodies).toEqual([]);
  });

  it("type json shows the JSON editor and type raw the raw editor", () => {
    renderBodyEditor({ body: "[1]", bodyType: "json" });
    expect(jsonText()).toBe("[1]");
    expect(screen.queryByLabelText("Raw body")).toBeNull();
    choose("Raw");
    expect(editorText("Raw body")).toBe("[1]");
    expect(screen.queryByLabelText("JSON body")).toBeNull();
  });

  it("checks nothing and shows nothing below for a type it does not know", () => {
    const { container } = renderBodyEditor({ body: "x", bodyType: "graphql" });
    expect(radios().some((radio) => radio.checked)).toBe(false);
    expect(container.firstElementChild!.children).toHaveLength(1);
  });
});

describe("JSON validity border", () => {
  const isGrey = () => expect(codeEditor()).toHaveClass("border-gray-500", "dark:border-gray-500");
  const isRed = () => {
    expect(codeEditor()).toHaveClass("border-red-500");
    expect(codeEditor()).not.toHaveClass("border-gray-500");
  };

  it("starts grey even when the text does not parse", () => {
    renderBodyEditor({ body: "{not json", bodyType: "json" });
    isGrey();
  });

  it.each([
    ["text that does not parse", '{"a": }', false],
    ["the empty text", "", false],
    ["only blanks", "   \n", false],
    ["an object", '{"a": [1, true, null]}', true],
    ["a bare number", "42", true],
    ["a string", '"s"', true],
  ])("after an edit to %s", (_name, text, valid) => {
    const { handed } = renderBodyEditor({ body: "{}", bodyType: "json" });
    typeInJson(text + " ");
    typeInJson(text);
    expect(handed.bodies.at(-1)).toBe(text);
    if (valid) isGrey();
    else isRed();
  });

  describe("with variables", () => {
    const scopes = (n: string): VariableScope[] => [
      {
        source: "Base",
        variables: [
          { key: "n", value: n, enabled: true },
          { key: "host", value: "http://api.test", enabled: true },
          { key: "quote", value: 'say "hi"', enabled: true },
          { key: "a", value: "{{b}}", enabled: true },
          { key: "b", value: "{{a}}", enabled: true },
        ],
      },
    ];

    it.each([
      ["a number put in by a variable", '{"n": {{n}}}', true],
      ["padding inside the braces", '{"n": {{ n }}}', true],
      ["a variable inside a string", '{"url": "{{host}}/v1"}', true],
      ["a dynamic value", '{"at": {{$timestamp}}}', true],
      ["a name no scope defines, left as typed", '{"n": {{missing}}}', false],
      ["a value that breaks the string it is put in", '{"s": "{{quote}}"}', false],
      ["a cycle, judged as typed", '{"s": "{{a}}"}', true],
      ["a cycle outside a string, judged as typed", '{"s": {{a}}}', false],
    ])("judges the text as sent: %s", (_case, text, valid) => {
      renderBodyEditor({ body: "{}", bodyType: "json", scopes: scopes("5") });
      typeInJson(text);
      if (valid) isGrey();
      else isRed();
    });

    it("judges the last text again when the variables change, and not before the first edit", () => {
      const { setScopes } = renderBodyEditor({ body: '{"n": {{n}}}', bodyType: "json", scopes: scopes("5") });
      setScopes(scopes("five"));
      isGrey();
      typeInJson('{"n": {{n}} }');
      isRed();
      setScopes(scopes("[5]"));
      isGrey();
      setScopes([]);
      isRed();
    });

    it("resolves a large text too, once typing pauses", async () => {
      const large = `{"n": {{n}}, "pad": "${"x".repeat(IMMEDIATE_PARSE_LIMIT)}"}`;
      const { setScopes } = renderBodyEditor({ body: "{}", bodyType: "json", scopes: scopes("5") });
      typeInJson(large);
      await waitFor(() => expect(jsonText()).toBe(large));
      setScopes(scopes("oops"));
      await waitFor(isRed);
      setScopes(scopes("7"));
      await waitFor(isGrey);
    });
  });

  it("goes back to grey after switching to another type and back, with the same text", () => {
    renderBodyEditor({ body: "{}", bodyType: "json" });
    typeInJson("{oops");
    isRed();
    choose("None");
    choose("JSON");
    expect(jsonText()).toBe("{oops");
    isGrey();
  });

  it("decides a large text once typing pauses, by its latest version", async () => {
    const large = JSON.stringify({ items: "x".repeat(IMMEDIATE_PARSE_LIMIT) });
    const afterPaint = () => act(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))));
    renderBodyEditor({ body: large, bodyType: "json" });
    typeInJson(large.slice(0, -1));
    await waitFor(isRed);
    typeInJson(large);
    typeInJson(large.slice(0, -2));
    await act(() => new Promise<void>((done) => setTimeout(done, HAND_UP_PAUSE_MS)));
    await afterPaint();
    await afterPaint();
    isRed();
    typeInJson(large);
    await waitFor(isGrey);
  });
});

describe("raw body", () => {
  it("edits the same body text as the JSON editor, in both directions", () => {
    const { handed } = renderBodyEditor({ body: '{"a": 1}', bodyType: "raw" });
    expect(editorText("Raw body")).toBe('{"a": 1}');
    typeInEditor("Raw body", "plain text");
    expect(handed.bodies).toEqual(["plain text"]);
    choose("JSON");
    expect(jsonText()).toBe("plain text");
    typeInJson('{"b": 2}');
    choose("Raw");
    expect(editorText("Raw body")).toBe('{"b": 2}');
    expect(handed.bodies).toEqual(["plain text", '{"b": 2}']);
  });

  it("shows its placeholder while empty, and no placeholder once there is text", () => {
    renderBodyEditor({ body: "", bodyType: "raw" });
    const box = screen.getByTestId("raw-code-editor");
    expect(box).toHaveTextContent("Raw text content...");
    typeInEditor("Raw body", "x");
    expect(box).not.toHaveTextContent("Raw text content...");
    expect(editorText("Raw body")).toBe("x");
  });
});

describe("a large text handed up", () => {
  const large = JSON.stringify({ items: "x".repeat(IMMEDIATE_PARSE_LIMIT) });
  const wait = (ms: number) => act(() => new Promise<void>((done) => setTimeout(done, ms)));

  it("once typing pauses, one text for the keys typed until then", async () => {
    const { handed } = renderBodyEditor({ body: "{}", bodyType: "json" });
    typeInJson(large + " ");
    await wait(HAND_UP_PAUSE_MS / 2);
    typeInJson(large);
    await wait(HAND_UP_PAUSE_MS / 2);
    expect(handed.bodies).toEqual([]);
    await wait(HAND_UP_PAUSE_MS);
    expect(handed.bodies).toEqual([large]);
  });

  it("not on keys that only type or move in the text, which the editor takes", () => {
    const { handed } = renderBodyEditor({ body: "{}", bodyType: "json" });
    typeInJson(large);
    for (const key of ["a", "A", "Enter", "Backspace", "ArrowLeft", "Shift"])
      fireEvent.keyDown(document.body, { key, shiftKey: key === "A" });
    expect(handed.bodies).toEqual([]);
  });

  it.each<[string, () => void]>([
    [
      "a shortcut pressed anywhere, before the page's own handlers see it",
      () => fireEvent.keyDown(document.body, { key: "Enter", ctrlKey: true }),
    ],
    ["Escape", () => fireEvent.keyDown(document.body, { key: "Escape" })],
    ["the focus leaving the editor", () => fireEvent.blur(screen.getByRole("textbox", { name: "JSON body" }))],
    ["the editor going away", () => choose("Raw")],
  ])("at once on %s", (_case, trigger) => {
    const { handed } = renderBodyEditor({ body: "{}", bodyType: "json" });
    typeInJson(large);
    trigger();
    expect(handed.bodies).toEqual([large]);
  });

  it("gives a key's handler in the page the request editor drawn with the text", () => {
    const { handed } = renderBodyEditor({ body: "{}", bodyType: "json" });
    typeInJson(large);
    const seen: number[] = [];
    const listener = () => seen.push(handed.bodies.length);
    document.addEventListener("keydown", listener, true);
    fireEvent.keyDown(document.body, { key: "s", ctrlKey: true });
    document.removeEventListener("keydown", listener, true);
    expect(seen).toEqual([1]);
  });
});
