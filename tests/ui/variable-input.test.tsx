// The one-line field that colours `{{name}}`: which tokens it colours and how (read back from the
// copy drawn over the field), that the field itself stays the input the caller wired, and the box
// that opens on a token: value and scope, unknown and dynamic names, masked secrets, cycles, and
// how pointer and keyboard open and close it.

import { useState } from "react";
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { VariableScope } from "../../ui/core";
import { VariableInput } from "../../ui/screens/shared/variables/VariableInput";

afterEach(cleanup);

const BASE: VariableScope = {
  source: "Base",
  variables: [
    { key: "host", value: "http://api.test", enabled: true },
    { key: "id", value: "base-id", enabled: true },
    { key: "url", value: "{{host}}/v1", enabled: true },
    { key: "off", value: "x", enabled: false },
    { key: "loop", value: "{{pool}}", enabled: true },
    { key: "pool", value: "{{loop}}", enabled: true },
    { key: "empty", value: "", enabled: true },
  ],
};
const STAGING: VariableScope = {
  source: "Staging",
  variables: [
    { key: "id", value: "staging-id", enabled: true },
    { key: "token", value: "s3cret-value", enabled: true, secret: true },
    { key: "auth", value: "Bearer {{token}}", enabled: true },
  ],
};
const SCOPES = [BASE, STAGING];

function renderField(initial: string, scopes: readonly VariableScope[] = SCOPES) {
  const onPaste = vi.fn();
  function Parent() {
    const [value, setValue] = useState(initial);
    return (
      <>
        <VariableInput
          aria-label="Field"
          value={value}
          scopes={scopes}
          onChange={(event) => setValue(event.target.value)}
          onPaste={onPaste}
          className="px-3 text-gray-800"
        />
        <button type="button">After</button>
      </>
    );
  }
  render(<Parent />);
  return { onPaste };
}

const field = () => screen.getByRole<HTMLInputElement>("textbox", { name: "Field" });
const mirror = () => screen.queryByTestId("variable-mirror");
const tokenSpans = () => [...(mirror()?.querySelectorAll<HTMLElement>("[data-variable]") ?? [])];
const box = () => screen.queryByRole("tooltip");

/** Puts the caret at `offset` in the focused field, as an arrow key or a click would. */
function caretAt(offset: number) {
  act(() => field().focus());
  field().setSelectionRange(offset, offset);
  fireEvent.select(field());
}

describe("colouring", () => {
  // Each token as [text, known or unknown, source, dynamic, secret].
  it.each([
    ["a known name", "{{host}}/users", [["{{host}}", "known", "Base", false, false]]],
    ["an unknown name", "{{missing}}/x", [["{{missing}}", "unknown", null, false, false]]],
    ["a switched-off row's name", "{{off}}", [["{{off}}", "unknown", null, false, false]]],
    ["the environment winning over the base", "{{id}}", [["{{id}}", "known", "Staging", false, false]]],
    ["padding inside the braces", "a{{ host }}b", [["{{ host }}", "known", "Base", false, false]]],
    ["a dynamic value", "{{$uuid}}", [["{{$uuid}}", "known", null, true, false]]],
    ["an unknown dynamic value", "{{$nope}}", [["{{$nope}}", "unknown", null, true, false]]],
    ["a secret", "{{token}}", [["{{token}}", "known", "Staging", false, true]]],
    [
      "several tokens",
      "{{host}}/{{missing}}?id={{id}}",
      [
        ["{{host}}", "known", "Base", false, false],
        ["{{missing}}", "unknown", null, false, false],
        ["{{id}}", "known", "Staging", false, false],
      ],
    ],
  ])("%s", (_case, text, expected) => {
    renderField(text);
    expect(
      tokenSpans().map((span) => [
        span.textContent,
        span.dataset.variable,
        span.dataset.source ?? null,
        span.dataset.dynamic === "true",
        span.dataset.secret === "true",
      ]),
    ).toEqual(expected);
    for (const span of tokenSpans()) {
      expect(span).toHaveClass(span.dataset.variable === "known" ? "text-blue-700" : "text-red-700");
    }
    // The copy holds the whole text, so every glyph lies where the field's own would.
    expect(mirror()).toHaveTextContent(text, { normalizeWhitespace: false });
    expect(mirror()).toHaveClass("px-3");
    expect(field().style.color).toBe("transparent");
  });

  it.each([
    ["plain text", "http://a.test/users"],
    ["a space between names", "{{a b}}"],
    ["empty braces", "{{}}"],
    ["a template tag", "{{#each items}}"],
    ["a name over a line break", "{{host\n}}"],
  ])("leaves %s to the field itself, uncoloured", (_case, text) => {
    renderField(text);
    expect(mirror()).toBeNull();
    expect(field().style.color).toBe("");
  });

  it("colours again as the text changes, and the field keeps the caller's handlers", () => {
    const { onPaste } = renderField("http://x");
    fireEvent.change(field(), { target: { value: "{{host}}/x" } });
    expect(tokenSpans().map((span) => span.dataset.variable)).toEqual(["known"]);
    fireEvent.paste(field(), { clipboardData: { getData: () => "pasted" } });
    expect(onPaste).toHaveBeenCalledTimes(1);
    fireEvent.change(field(), { target: { value: "plain" } });
    expect(mirror()).toBeNull();
  });
});

describe("the box over a token", () => {
  it.each([
    ["a value resolved through other variables", "{{url}}", ["url", "http://api.test/v1", "From Base"]],
    ["the environment's value", "{{id}}", ["id", "staging-id", "From Staging"]],
    ["an empty value", "{{empty}}", ["empty", "Empty value", "From Base"]],
    ["an unknown name", "{{missing}}", ["missing", "Not defined in Base or Staging"]],
    ["a dynamic value", "{{$timestamp}}", ["$timestamp", "Computed when the request is sent"]],
    ["an unknown dynamic value", "{{$nope}}", ["$nope", "Not a dynamic value; sent as typed"]],
    ["a cycle", "{{loop}}", ["loop", "variable cycle: loop → pool → loop"]],
  ])("says what %s resolves to", (_case, text, lines) => {
    renderField(`x${text}y`);
    caretAt(3);
    const shown = box()!;
    expect([...shown.children].map((line) => line.textContent)).toEqual(lines);
    expect(field()).toHaveAttribute("aria-describedby", shown.id);
    expect(within(shown).queryByRole("button")).toBeNull();
  });

  it("names the base alone and says no environment is active when there is none", () => {
    renderField("{{missing}}", [BASE]);
    caretAt(2);
    expect([...box()!.children].map((line) => line.textContent)).toEqual([
      "missing",
      "Not defined in Base",
      "No environment is active",
    ]);
  });

  it.each([
    ["a secret", "{{token}}", "••••••", "s3cret-value"],
    ["a value with a secret inside it", "{{auth}}", "Bearer ••••••", "Bearer s3cret-value"],
  ])("masks %s until Show is pressed, and masks it again when opened anew", (_case, text, masked, value) => {
    renderField(text);
    caretAt(2);
    const value_ = () => within(box()!).getByTestId("variable-value");
    expect(value_()).toHaveTextContent(masked);
    expect(box()).not.toHaveTextContent(/s3cret/);
    fireEvent.click(within(box()!).getByRole("button", { name: "Show" }));
    expect(value_()).toHaveTextContent(value);
    fireEvent.click(within(box()!).getByRole("button", { name: "Hide" }));
    expect(value_()).toHaveTextContent(masked);

    fireEvent.click(within(box()!).getByRole("button", { name: "Show" }));
    caretAt(0);
    expect(box()).toBeNull();
    caretAt(2);
    expect(value_()).toHaveTextContent(masked);
  });

  it("opens only while the caret is inside a token of the focused field", () => {
    renderField("{{host}}/{{id}}");
    // Before the first "{" and just after the last "}" are outside the token.
    for (const [offset, name] of [
      [0, null],
      [1, "host"],
      [7, "host"],
      [8, null],
      [11, "id"],
    ] as const) {
      caretAt(offset);
      expect(box()?.firstElementChild?.textContent ?? null).toBe(name);
    }
    caretAt(3);
    field().setSelectionRange(2, 5);
    fireEvent.select(field());
    expect(box()).toBeNull();
    caretAt(3);
    fireEvent.blur(field());
    expect(box()).toBeNull();
  });

  it("Escape closes it, and moving the caret to another token opens that one", () => {
    renderField("{{host}}/{{id}}");
    caretAt(3);
    fireEvent.keyDown(field(), { key: "Escape" });
    expect(box()).toBeNull();
    expect(field()).not.toHaveAttribute("aria-describedby");
    caretAt(11);
    expect(box()).toHaveTextContent("staging-id");
  });

  it("Tab from the field reaches a secret's Show button, and the box stays open while it has the focus", () => {
    renderField("{{token}}");
    caretAt(3);
    const show = within(box()!).getByRole("button", { name: "Show" });
    // The box follows the field in the page, so Tab's next stop is its button.
    expect(field().compareDocumentPosition(show) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    act(() => show.focus());
    expect(box()).not.toBeNull();
    fireEvent.click(show);
    expect(within(box()!).getByTestId("variable-value")).toHaveTextContent("s3cret-value");
    act(() => screen.getByRole("button", { name: "After" }).focus());
    expect(box()).toBeNull();
  });

  it("opens over the token the pointer is on, and closes a moment after the pointer leaves", () => {
    vi.useFakeTimers();
    try {
      renderField("{{host}} {{missing}}");
      // jsdom lays nothing out: give each token the place the browser would.
      tokenSpans().forEach((span, index) => {
        span.getBoundingClientRect = () => new DOMRect(index * 100, 0, 60, 20);
      });
      fireEvent.mouseMove(field(), { clientX: 110, clientY: 10 });
      expect(box()).toHaveTextContent("Not defined in Base or Staging");
      fireEvent.mouseMove(field(), { clientX: 10, clientY: 10 });
      expect(box()!.firstElementChild).toHaveTextContent("host");

      // Between the tokens the box waits, so the pointer can cross to it.
      fireEvent.mouseMove(field(), { clientX: 80, clientY: 10 });
      fireEvent.mouseEnter(box()!);
      act(() => vi.runAllTimers());
      expect(box()).not.toBeNull();
      fireEvent.mouseLeave(box()!);
      act(() => vi.runAllTimers());
      expect(box()).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});
