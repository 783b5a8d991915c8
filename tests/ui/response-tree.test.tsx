// The response body as the user sees it: a JSON body as a tree, fully expanded at first, with
// the summaries, colours and collapse rules of the tree, drawn a window at a time for large
// bodies; anything else as preformatted text. Markup inside a response is always plain text.

import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { ResponseBodyView } from "../../ui/screens/response";

afterEach(cleanup);

function showBody(body: string) {
  return render(
    <div style={{ position: "relative", height: 600 }}>
      <ResponseBodyView data={body} />
    </div>,
  );
}

function shownRows(): string[] {
  return Array.from(document.querySelectorAll("[data-tree-line]"), (row) => row.textContent ?? "");
}

function rowContaining(text: string): HTMLElement {
  const row = Array.from(document.querySelectorAll<HTMLElement>("[data-tree-line]")).find((candidate) =>
    candidate.textContent?.startsWith(text),
  );
  if (!row) throw new Error(`No row starts with ${text}; rows: ${shownRows().join(" | ")}`);
  return row;
}

function toggle(rowStart: string) {
  const button = within(rowContaining(rowStart)).getByRole("button");
  fireEvent.click(button);
}

describe("the tree of a JSON body", () => {
  it("starts fully expanded, one line per member, element and closing bracket", () => {
    showBody('{"name":"Ann","tags":["x",{"deep":[1]}],"n":null}');
    expect(shownRows()).toEqual([
      "{",
      '"name": "Ann",',
      '"tags": [',
      '"x",',
      "{",
      '"deep": [',
      "1",
      "]",
      "}",
      "],",
      '"n": null',
      "}",
    ]);
  });

  it.each([
    ["null", "null", ["text-gray-500", "dark:text-gray-400", "italic"]],
    ["42", "42", ["text-blue-600", "dark:text-blue-400"]],
    ['"quoted"', '"quoted"', ["text-green-700", "dark:text-green-400"]],
    ["true", "true", ["text-orange-700", "dark:text-orange-400", "font-bold"]],
    ["false", "false", ["text-orange-700", "dark:text-orange-400", "font-bold"]],
    ["[]", "[]", ["text-gray-600", "dark:text-gray-400"]],
    ["{}", "{}", ["text-gray-600", "dark:text-gray-400"]],
  ])("the body %s shows %s as a leaf in its colours", (body, text, classes) => {
    showBody(body);
    expect(shownRows()).toEqual([text]);
    expect(screen.getByText(text)).toHaveClass(...classes);
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("labels members with their key in purple semibold and puts grey commas after all but the last", () => {
    showBody('{"first":1,"second":2}');
    const label = screen.getByText('"first":', { exact: false });
    expect(label).toHaveClass("text-purple-600", "dark:text-purple-400", "font-semibold");
    const commas = within(rowContaining('"first"')).getAllByText(",");
    expect(commas).toHaveLength(1);
    expect(commas[0]).toHaveClass("text-gray-500", "dark:text-gray-400");
    expect(within(rowContaining('"second"')).queryByText(",")).toBeNull();
  });

  it("shows numbers in shortest round-trip form", () => {
    showBody("[1.0,-0,1e21,1E-7,0.5e1,9007199254740993]");
    expect(shownRows()).toEqual(["[", "1,", "0,", "1e+21,", "1e-7,", "5,", "9007199254740992", "]"]);
  });

  it("shows line breaks and runs of white space in strings as one space, decoded escapes as they are", () => {
    showBody('{"s":"line\\nbreak \\t  two","e":"caf\\u00e9 \\"q\\""}');
    expect(shownRows()).toEqual(["{", '"s": "line break two",', '"e": "café "q""', "}"]);
  });

  it("shows object members in the parsed object's order, a repeated key once with its last value", () => {
    showBody('{"b":1,"10":2,"a":3,"2":4,"b":5}');
    expect(shownRows()).toEqual(["{", '"2": 4,', '"10": 2,', '"b": 5,', '"a": 3', "}"]);
  });
});

describe("collapsing", () => {
  it("sums up a collapsed array as Array(n) and an object as {...}, with the comma where one belongs", () => {
    showBody('{"list":[1,2,3],"obj":{"k":1},"last":[true]}');
    toggle('"list"');
    toggle('"obj"');
    toggle('"last"');
    expect(shownRows()).toEqual(["{", '"list": [Array(3)],', '"obj": {{...}},', '"last": [Array(1)]', "}"]);
    expect(screen.getByText("Array(3)")).toHaveClass("text-xs", "italic", "text-gray-500", "dark:text-gray-400");
  });

  it("flips the chevron and its state, and expanding shows the members again", () => {
    showBody("[[1,2]]");
    const button = within(rowContaining("[")).getAllByRole("button")[0];
    expect(button).toHaveAttribute("aria-expanded", "true");
    fireEvent.click(button);
    expect(shownRows()).toEqual(["[Array(1)]"]);
    expect(screen.getByRole("button", { name: "Expand" })).toHaveAttribute("aria-expanded", "false");
    fireEvent.click(screen.getByRole("button", { name: "Expand" }));
    expect(shownRows()).toEqual(["[", "[", "1,", "2", "]", "]"]);
  });

  it("discards the expand state below a collapsed container: expanding it again shows everything expanded", () => {
    showBody('{"a":{"b":{"c":1},"d":[2]}}');
    toggle('"b"');
    toggle('"d"');
    expect(shownRows()).toEqual(["{", '"a": {', '"b": {{...}},', '"d": [Array(1)]', "}", "}"]);
    toggle('"a"');
    expect(shownRows()).toEqual(["{", '"a": {{...}}', "}"]);
    toggle('"a"');
    expect(shownRows()).toEqual(["{", '"a": {', '"b": {', '"c": 1', "},", '"d": [', "2", "]", "}", "}"]);
  });
});

describe("markup in a response", () => {
  const markup = '<img src=x onerror="document.body.dataset.ran=1"><script>document.body.dataset.ran=1</script>';

  it("is shown as text inside a JSON string", () => {
    showBody(JSON.stringify({ html: markup }));
    expect(shownRows()[1]).toBe(`"html": ${JSON.stringify(markup).replace(/\\"/g, '"')}`);
    expect(document.querySelector("img, script")).toBeNull();
    expect(document.body.dataset.ran).toBeUndefined();
  });

  it("is shown as text in a body that is not JSON", () => {
    showBody(markup);
    expect(screen.getByText(markup)).toBeInstanceOf(HTMLPreElement);
    expect(document.querySelector("img, script")).toBeNull();
    expect(document.body.dataset.ran).toBeUndefined();
  });
});

describe("a body that is not JSON", () => {
  it("is shown unchanged as preformatted, wrapping text", () => {
    showBody("plain  text\n  with breaks");
    const pre = screen.getByText((_, element) => element?.tagName === "PRE");
    expect(pre.textContent).toBe("plain  text\n  with breaks");
    expect(pre).toHaveClass("whitespace-pre-wrap", "wrap-anywhere", "text-gray-800", "dark:text-gray-200");
  });

  it("shows an empty body as empty preformatted text", () => {
    showBody("");
    expect(document.querySelector("pre")?.textContent).toBe("");
  });

  it("keeps every character of a long text, laid out in chunks added from the top", async () => {
    const text = Array.from({ length: 120_000 }, (_, line) => `line ${line} <b>not bold</b>`).join("\n");
    showBody(text);
    const pre = document.querySelector("pre")!;
    expect(text.startsWith(pre.textContent!)).toBe(true);
    await waitFor(() => expect(pre.textContent).toBe(text));
    expect(pre.children.length).toBeGreaterThan(32);
    expect(pre.querySelector("b")).toBeNull();
  });

  it("shows a new long text whole when it replaces one still being added", async () => {
    const first = "first\n".repeat(600_000);
    const second = "second\n".repeat(500_000);
    const { rerender } = showBody(first);
    const pre = document.querySelector("pre")!;
    rerender(
      <div style={{ position: "relative", height: 600 }}>
        <ResponseBodyView data={second} />
      </div>,
    );
    expect(second.startsWith(pre.textContent!)).toBe(true);
    await waitFor(() => expect(pre.textContent).toBe(second));
  });

  it.each([
    ["a single line", "a" + "🙂".repeat(200_000), false],
    ["line breaks far apart", ("x".repeat(20_000) + "\n").repeat(20), true],
  ])("keeps every character of %s, cutting chunks between characters", async (_, text, cutAtBreaks) => {
    showBody(text);
    const pre = document.querySelector("pre")!;
    await waitFor(() => expect(pre.textContent).toBe(text));
    const chunks = Array.from(pre.children, (chunk) => chunk.textContent!);
    expect(chunks.length).toBeGreaterThan(1);
    for (const chunk of chunks.slice(0, -1)) {
      expect(chunk.charCodeAt(chunk.length - 1) & 0xfc00).not.toBe(0xd800);
      if (cutAtBreaks) expect(chunk.endsWith("\n")).toBe(true);
    }
  });
});

describe("a large JSON body", () => {
  const elements = 20_000;
  const body = JSON.stringify(Array.from({ length: elements }, (_, id) => ({ id, name: `item ${id}` })));
  // One line per "[", "]" and, per element, "{", "id", "name", "}".
  const totalLines = 2 + elements * 4;

  it("draws only the lines near the viewport, and every line is reached by scrolling", async () => {
    showBody(body);
    const scroller = await screen.findByLabelText("Response body", undefined, { timeout: 10_000 });

    const firstRows = shownRows();
    expect(firstRows.slice(0, 4)).toEqual(["[", "{", '"id": 0,', '"name": "item 0"']);
    expect(firstRows.length).toBeLessThan(200);

    const spacer = scroller.firstElementChild as HTMLElement;
    expect(parseInt(spacer.style.height)).toBe(totalLines * 24 + 32);

    act(() => {
      scroller.scrollTop = totalLines * 24;
      fireEvent.scroll(scroller);
    });
    const lastRows = shownRows();
    expect(lastRows.length).toBeLessThan(200);
    expect(lastRows.slice(-5)).toEqual(["{", `"id": ${elements - 1},`, `"name": "item ${elements - 1}"`, "}", "]"]);

    act(() => {
      scroller.scrollTop = 24 * (totalLines / 2);
      fireEvent.scroll(scroller);
    });
    expect(shownRows()).toContain(`"id": ${elements / 2},`);
  });

  it("collapses a container with thousands of lines to its header line", async () => {
    showBody(body);
    const scroller = await screen.findByLabelText("Response body", undefined, { timeout: 10_000 });
    fireEvent.click(within(rowContaining("[")).getAllByRole("button")[0]);
    expect(shownRows()).toEqual([`[Array(${elements})]`]);
    expect(parseInt((scroller.firstElementChild as HTMLElement).style.height)).toBe(24 + 32);
  });
});
