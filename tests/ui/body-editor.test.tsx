// The Body section: the body-type radios and what each type shows, the JSON editor's validity
// border, and the raw editor working on the same body text as the JSON editor.

import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { renderBodyEditor } from "./support/bodyEditorHarness";
import { IMMEDIATE_PARSE_LIMIT } from "../../ui/screens/editor/body/useJsonValidity";

afterEach(cleanup);

const radios = () => screen.getAllByRole<HTMLInputElement>("radio");
const jsonArea = () => screen.getByLabelText<HTMLTextAreaElement>("JSON body");
const codeEditor = () => screen.getByTestId("json-code-editor");
const typeInJson = (value: string) => fireEvent.change(jsonArea(), { target: { value } });
const choose = (label: string) => fireEvent.click(screen.getByLabelText(label));

const NONE_TEXT = "This request does not have a body";
const FORM_DATA_TEXT = "Form Data editor will be here (Key-Value pairs)";
const URLENCODED_TEXT = "x-www-form-urlencoded editor will be here (Key-Value pairs)";

describe("body-type radios", () => {
  it("lists the five types in order, in one group, with the current one checked", () => {
    renderBodyEditor({ bodyType: "form-data" });
    expect(radios().map((radio) => radio.value)).toEqual(["none", "json", "form-data", "x-www-form-urlencoded", "raw"]);
    expect(radios().map((radio) => radio.labels![0].textContent)).toEqual([
      "None",
      "JSON",
      "Form Data",
      "x-www-form-urlencoded",
      "Raw",
    ]);
    expect(radios().every((radio) => radio.name === "bodyType")).toBe(true);
    expect(radios().filter((radio) => radio.checked).map((radio) => radio.value)).toEqual(["form-data"]);
    expect(screen.getByText("Form Data")).toHaveClass("font-medium", "text-gray-900", "dark:text-white");
    expect(screen.getByText("JSON")).toHaveClass("text-gray-500", "dark:text-gray-400");
    expect(screen.getByText("JSON")).not.toHaveClass("font-medium");
  });

  it("sets only the type when another is chosen: the body stays and is not handed up", () => {
    const { handed } = renderBodyEditor({ body: '{"a":1}', bodyType: "none" });
    choose("JSON");
    expect(handed.bodyTypes).toEqual(["json"]);
    expect(handed.bodies).toEqual([]);
    expect(jsonArea().value).toBe('{"a":1}');
    expect(screen.getByLabelText<HTMLInputElement>("JSON").checked).toBe(true);
  });

  it.each([
    ["none", NONE_TEXT],
    ["form-data", FORM_DATA_TEXT],
    ["x-www-form-urlencoded", URLENCODED_TEXT],
  ])("type %s shows its text and no editor", (bodyType, text) => {
    renderBodyEditor({ body: "kept", bodyType });
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(screen.queryByRole("textbox")).toBeNull();
  });

  it("type json shows the JSON editor and type raw the raw editor", () => {
    renderBodyEditor({ body: "[1]", bodyType: "json" });
    expect(jsonArea().value).toBe("[1]");
    expect(screen.queryByLabelText("Raw body")).toBeNull();
    choose("Raw");
    expect(screen.getByPlaceholderText("Raw text content...")).toHaveValue("[1]");
    expect(screen.queryByLabelText("JSON body")).toBeNull();
  });

  it("checks nothing and shows nothing below for a type it does not know", () => {
    const { container } = renderBodyEditor({ body: "x", bodyType: "graphql" });
    expect(radios().some((radio) => radio.checked)).toBe(false);
    expect(container.firstElementChild!.children).toHaveLength(1);
  });
});

describe("JSON validity border", () => {
  const isGrey = () => expect(codeEditor()).toHaveClass("border-gray-300", "dark:border-gray-700");
  const isRed = () => {
    expect(codeEditor()).toHaveClass("border-red-500");
    expect(codeEditor()).not.toHaveClass("border-gray-300");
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

  it("goes back to grey after switching to another type and back, with the same text", () => {
    renderBodyEditor({ body: "{}", bodyType: "json" });
    typeInJson("{oops");
    isRed();
    choose("None");
    choose("JSON");
    expect(jsonArea().value).toBe("{oops");
    isGrey();
  });

  it("decides a large text once the frame is painted, by its latest version", async () => {
    const large = JSON.stringify({ items: "x".repeat(IMMEDIATE_PARSE_LIMIT) });
    const afterPaint = () => act(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))));
    renderBodyEditor({ body: large, bodyType: "json" });
    typeInJson(large.slice(0, -1));
    await waitFor(isRed);
    typeInJson(large);
    typeInJson(large.slice(0, -2));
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
    const raw = screen.getByLabelText<HTMLTextAreaElement>("Raw body");
    expect(raw.value).toBe('{"a": 1}');
    fireEvent.change(raw, { target: { value: "plain text" } });
    expect(handed.bodies).toEqual(["plain text"]);
    choose("JSON");
    expect(jsonArea().value).toBe("plain text");
    typeInJson('{"b": 2}');
    choose("Raw");
    expect(screen.getByLabelText("Raw body")).toHaveValue('{"b": 2}');
    expect(handed.bodies).toEqual(["plain text", '{"b": 2}']);
  });
});
