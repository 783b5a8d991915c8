// Reaching the request editor's sections and tables the way a user does: by the tab, then by the
// table's fields. Rows are read back as [on, key, value], the empty last row left out.

import { fireEvent, screen, within } from "@testing-library/react";

export function openSection(name: string | RegExp) {
  fireEvent.click(screen.getByRole("tab", { name }));
}

/** The tab names as shown, e.g. ["Body", "Params (2)", ...]. */
export const tabNames = () => screen.getAllByRole("tab").map((tab) => tab.textContent);

export const tableOf = (label: string) => screen.getByRole("table", { name: label });

export function rowsOf(label: string): Array<[boolean, string, string]> {
  return within(tableOf(label))
    .getAllByRole("row")
    .slice(1)
    .flatMap((tr) => {
      const box = tr.querySelector<HTMLInputElement>('input[type="checkbox"]');
      if (!box) return [];
      const [key, value] = [...tr.querySelectorAll<HTMLInputElement>('input[type="text"]')].map((i) => i.value);
      return [[box.checked, key, value] as [boolean, string, string]];
    });
}

export function typeIn(label: string, fieldName: string, text: string) {
  fireEvent.change(within(tableOf(label)).getByRole("textbox", { name: fieldName }), { target: { value: text } });
}

/** Fills the table's empty last row with a key and a value, as a new row. */
export function addRow(label: string, key: string, value: string) {
  const before = rowsOf(label).length;
  typeIn(label, "New key", key);
  typeIn(label, `Value ${before + 1}`, value);
}

export function toggleRow(label: string, n: number) {
  fireEvent.click(within(tableOf(label)).getByRole("checkbox", { name: `Use row ${n}` }));
}

export function deleteRow(label: string, n: number) {
  fireEvent.click(within(tableOf(label)).getByRole("button", { name: `Delete row ${n}` }));
}

/** Picks an entry of one of the section's dropdowns (e.g. "Auth type", "Add to"). */
export function chooseIn(dropdown: string, option: string) {
  fireEvent.click(screen.getByRole("combobox", { name: dropdown }));
  fireEvent.click(screen.getByRole("option", { name: option }));
}

export function typeInField(label: string, text: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value: text } });
}
