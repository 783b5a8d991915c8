// The key/value table behind Params, Headers and the form bodies, under a parent that holds its
// rows the way the editor does: the empty last row that becomes a row when typed into (with the
// caret staying put), the on/off box, delete, and lists handed up new, never changed in place.

import { useState } from "react";
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { KeyValueRow } from "../../ui/core";
import { KeyValueTable } from "../../ui/screens/editor/keyvalue/KeyValueTable";

afterEach(cleanup);

const row = (key: string, value: string, active = true): KeyValueRow => ({ key, value, active });

function renderTable(initial: KeyValueRow[]) {
  const handed: KeyValueRow[][] = [];
  function Parent() {
    const [rows, setRows] = useState(initial);
    return (
      <KeyValueTable
        label="Headers"
        rows={rows}
        onChange={(next) => {
          handed.push(next);
          setRows(next);
        }}
      />
    );
  }
  render(<Parent />);
  return { handed };
}

const table = () => screen.getByRole("table", { name: "Headers" });
const field = (name: string) => within(table()).getByRole("textbox", { name });
/** What the table shows, row by row: [on, key, value]; the empty last row as [null, "", ""]. */
const shownRows = () =>
  within(table())
    .getAllByRole("row")
    .slice(1)
    .map((tr) => {
      const box = tr.querySelector<HTMLInputElement>('input[type="checkbox"]');
      const [key, value] = [...tr.querySelectorAll<HTMLInputElement>('input[type="text"]')].map((i) => i.value);
      return [box ? box.checked : null, key, value];
    });

describe("the empty last row", () => {
  it.each([
    ["key", "New key", "Key 2", row("X-Trace", "")],
    ["value", "New value", "Value 2", row("", "abc")],
  ])(
    "typing a %s into it adds a row switched on, keeps the caret there, and offers a new empty row",
    (_what, newName, rowName, added) => {
      const { handed } = renderTable([row("Accept", "*/*")]);
      const typedInto = field(newName);
      // The field follows focus through a listener of its own, outside React's events.
      act(() => typedInto.focus());
      fireEvent.change(typedInto, { target: { value: added.key || added.value } });

      expect(handed).toEqual([[row("Accept", "*/*"), added]]);
      // The very field typed into is now the new row's, still focused.
      expect(field(rowName)).toBe(typedInto);
      expect(document.activeElement).toBe(typedInto);
      expect(shownRows()).toEqual([
        [true, "Accept", "*/*"],
        [true, added.key, added.value],
        [null, "", ""],
      ]);
    },
  );

  it("has no on/off box and no delete button, and the placeholders say what goes where", () => {
    renderTable([]);
    expect(shownRows()).toEqual([[null, "", ""]]);
    expect(within(table()).queryByRole("button")).toBeNull();
    expect(field("New key")).toHaveAttribute("placeholder", "Key");
    expect(field("New value")).toHaveAttribute("placeholder", "Value");
  });
});

describe("editing rows", () => {
  const three = () => [row("a", "1"), row("b", "2", false), row("c", "3")];

  it.each([
    [
      "deleting the middle row",
      () => fireEvent.click(screen.getByRole("button", { name: "Delete row 2" })),
      [row("a", "1"), row("c", "3")],
    ],
    [
      "deleting the last real row",
      () => fireEvent.click(screen.getByRole("button", { name: "Delete row 3" })),
      [row("a", "1"), row("b", "2", false)],
    ],
    [
      "switching a row off",
      () => fireEvent.click(screen.getByRole("checkbox", { name: "Use row 1" })),
      [row("a", "1", false), row("b", "2", false), row("c", "3")],
    ],
    [
      "switching a row on",
      () => fireEvent.click(screen.getByRole("checkbox", { name: "Use row 2" })),
      [row("a", "1"), row("b", "2"), row("c", "3")],
    ],
    [
      "editing a key",
      () => fireEvent.change(field("Key 3"), { target: { value: "cc" } }),
      [row("a", "1"), row("b", "2", false), row("cc", "3")],
    ],
    [
      "editing a value",
      () => fireEvent.change(field("Value 2"), { target: { value: "" } }),
      [row("a", "1"), row("b", "", false), row("c", "3")],
    ],
  ])("%s hands up the new list and leaves the given one as it was", (_case, act, expected) => {
    const initial = three();
    const snapshot = structuredClone(initial);
    const { handed } = renderTable(initial);
    act();
    expect(handed).toEqual([expected]);
    expect(initial).toEqual(snapshot);
    expect(shownRows()).toEqual([...expected.map((r) => [r.active, r.key, r.value]), [null, "", ""]]);
  });

  it("dims the fields of a row switched off, in both themes", () => {
    renderTable([row("on", "1"), row("off", "2", false)]);
    expect(field("Key 1")).toHaveClass("text-gray-800", "dark:text-gray-200");
    expect(field("Key 2")).toHaveClass("text-gray-500", "dark:text-gray-400");
    expect(field("Value 2")).toHaveClass("text-gray-500", "dark:text-gray-400");
  });

  it("a row emptied by hand stays a row until deleted", () => {
    const { handed } = renderTable([row("k", "")]);
    fireEvent.change(field("Key 1"), { target: { value: "" } });
    expect(handed.at(-1)).toEqual([row("", "")]);
    expect(screen.getByRole("button", { name: "Delete row 1" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Delete row 1" }));
    expect(handed.at(-1)).toEqual([]);
    expect(shownRows()).toEqual([[null, "", ""]]);
  });
});
