// The shared widgets on their own: the dropdown select (mouse and keyboard), the modal frame's
// closing rules, and the pure rules of the home screen (search filter, panel border, icon colour).

import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup } from "@testing-library/react";
import { DropdownSelect, type DropdownOption } from "../../ui/screens/shared/DropdownSelect";
import { ModalFrame } from "../../ui/screens/shared/ModalFrame";
import { methodOptions } from "../../ui/screens/shared/methods";
import { filterProjects, panelBorder } from "../../ui/screens/home/projectFilter";
import { randomIconColor } from "../../ui/screens/home/iconColor";
import type { Project } from "../../ui/core";

afterEach(cleanup);

const options: DropdownOption[] = [
  { label: "English", value: "en" },
  { label: "Español", value: "es" },
  { label: "Deutsch", value: "de", className: "text-purple-400" },
];

function renderDropdown(value: string, onChange = vi.fn()) {
  render(
    <div>
      <p>outside</p>
      <DropdownSelect value={value} onChange={onChange} options={options} ariaLabel="Language" />
    </div>,
  );
  return { onChange, button: screen.getByRole("combobox", { name: "Language" }) };
}

describe("DropdownSelect", () => {
  it.each([
    { value: "es", shown: "Español", colour: "text-gray-900", marked: "Español" },
    { value: "de", shown: "Deutsch", colour: "text-purple-400", marked: "Deutsch" },
    { value: "fr", shown: "fr", colour: "text-gray-900", marked: null },
  ])("value $value shows $shown in $colour", ({ value, shown, colour, marked }) => {
    const { button } = renderDropdown(value);
    expect(button).toHaveTextContent(shown);
    expect(button.querySelector("span")).toHaveClass(colour);
    fireEvent.click(button);
    const selected = screen.getAllByRole("option").filter((row) => row.getAttribute("aria-selected") === "true");
    expect(selected.map((row) => row.textContent)).toEqual(marked ? [marked] : []);
  });

  it("calls onChange for the current option too and closes", () => {
    const { onChange, button } = renderDropdown("en");
    fireEvent.click(button);
    fireEvent.click(screen.getByRole("option", { name: "English" }));
    expect(onChange).toHaveBeenCalledWith("en");
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it("draws the open list in the layer above every pane, where a press on a row chooses it", () => {
    const { onChange, button } = renderDropdown("en");
    fireEvent.click(button);
    const list = screen.getByRole("listbox");
    // Outside the control's own box, so no pane that scrolls or clips around it can cut it off.
    expect(list.parentElement).toBe(document.body);
    expect(list.style.position).toBe("fixed");
    expect(button.parentElement?.contains(list)).toBe(false);
    const row = screen.getByRole("option", { name: "Deutsch" });
    fireEvent.mouseDown(row);
    fireEvent.click(row);
    expect(onChange).toHaveBeenCalledWith("de");
  });

  it("closes on a press outside, and toggles (not reopens) on its own button", () => {
    const { button } = renderDropdown("en");
    fireEvent.click(button);
    fireEvent.mouseDown(screen.getByText("outside"));
    expect(screen.queryByRole("listbox")).toBeNull();

    fireEvent.click(button);
    fireEvent.mouseDown(button);
    fireEvent.click(button);
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(button).toHaveAttribute("aria-expanded", "false");
  });

  it("answers the keyboard: arrows move, Enter chooses, Escape closes and refocuses", () => {
    const { onChange, button } = renderDropdown("en");
    button.focus();
    fireEvent.keyDown(button, { key: "ArrowDown" });
    expect(screen.getByRole("listbox")).toBeInTheDocument();
    expect(screen.getByRole("option", { name: "English" })).toHaveAttribute("data-highlighted", "true");
    fireEvent.keyDown(button, { key: "ArrowDown" });
    fireEvent.keyDown(button, { key: "ArrowDown" });
    fireEvent.keyDown(button, { key: "ArrowDown" }); // stays on the last row
    fireEvent.keyDown(button, { key: "Enter" });
    expect(onChange).toHaveBeenCalledWith("de");
    expect(screen.queryByRole("listbox")).toBeNull();

    fireEvent.keyDown(button, { key: "ArrowUp" });
    fireEvent.keyDown(button, { key: "Escape" });
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(document.activeElement).toBe(button);
  });

  it("follows the value it is given", () => {
    function Picker() {
      const [method, setMethod] = useState("GET");
      return <DropdownSelect value={method} onChange={setMethod} options={methodOptions} ariaLabel="Method" />;
    }
    render(<Picker />);
    const button = screen.getByRole("combobox", { name: "Method" });
    fireEvent.click(button);
    expect(screen.getAllByRole("option").map((row) => row.textContent)).toEqual([
      "GET",
      "POST",
      "PUT",
      "DELETE",
      "PATCH",
      "HEAD",
      "OPTIONS",
    ]);
    fireEvent.click(screen.getByRole("option", { name: "OPTIONS" }));
    expect(button).toHaveTextContent("OPTIONS");
    expect(button.querySelector("span")).toHaveClass("text-gray-700", "dark:text-gray-400");
  });
});

describe("ModalFrame", () => {
  it.each([
    { closeOnEscape: true, closedByEscape: 1 },
    { closeOnEscape: false, closedByEscape: 0 },
  ])("ignores the overlay; Escape closes: $closeOnEscape", ({ closeOnEscape, closedByEscape }) => {
    const onClose = vi.fn();
    const { container } = render(
      <ModalFrame title="Create New Project" onClose={onClose} closeOnEscape={closeOnEscape}>
        <p>content</p>
      </ModalFrame>,
    );
    fireEvent.click(container.firstElementChild as Element);
    fireEvent.click(screen.getByText("content"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(closedByEscape);
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(onClose).toHaveBeenCalledTimes(closedByEscape + 1);
  });
});

describe("home screen rules", () => {
  const named = (...names: string[]) =>
    names.map((name, i): Project => ({ uid: String(i), name, description: "api", iconColor: "", lastOpenAt: "" }));
  const projects = named("My API", "Rapid", "Billing", " spaced ");

  it.each([
    { search: "", passing: ["My API", "Rapid", "Billing", " spaced "], border: "none" },
    { search: "api", passing: ["My API", "Rapid"], border: "match" },
    { search: "API", passing: ["My API", "Rapid"], border: "match" },
    { search: "zzz", passing: [], border: "no-match" },
    { search: " ", passing: ["My API", " spaced "], border: "match" },
  ])("search '$search' passes $passing", ({ search, passing, border }) => {
    const result = filterProjects(projects, search);
    expect(result.map((p) => p.name)).toEqual(passing);
    expect(panelBorder(search, result.length)).toBe(border);
  });

  it.each([
    { u: 0, colour: "#0" },
    { u: 0.5, colour: "#7fffff" },
    { u: 0.9999999999, colour: "#fffffe" },
    { u: 1 / 16777215, colour: "#1" },
  ])("icon colour for u=$u is $colour", ({ u, colour }) => {
    expect(randomIconColor(() => u)).toBe(colour);
  });
});

describe("toast host", () => {
  it("stacks newer toasts below older ones at the bottom right, in the theme it is given", async () => {
    const { ToastHost } = await import("../../ui/screens/shared/ToastHost");
    const { notify } = await import("../../ui/core");
    const { act } = await import("@testing-library/react");
    const { container } = render(<ToastHost theme="dark" />);
    act(() => {
      notify.success("first");
      notify.error("second");
    });
    const toasts = await screen.findAllByRole("alert");
    expect(toasts.map((toast) => toast.textContent)).toEqual(["first", "second"]);
    expect(container.querySelector(".Toastify__toast-container--bottom-right")).not.toBeNull();
    expect(container.querySelectorAll(".Toastify__toast-theme--dark")).toHaveLength(2);
  });

  it("shows an error's reason under its text", async () => {
    const { ToastHost } = await import("../../ui/screens/shared/ToastHost");
    const { notify } = await import("../../ui/core");
    const { act } = await import("@testing-library/react");
    render(<ToastHost theme="light" />);
    act(() => notify.error("Error sending request", "error sending request for url (http://127.0.0.1:1/)"));
    const toast = await screen.findByRole("alert");
    const [title, reason] = [...toast.querySelectorAll("p")];
    expect(title).toHaveTextContent("Error sending request");
    expect(reason).toHaveTextContent("error sending request for url (http://127.0.0.1:1/)");
    expect(reason).toHaveAttribute("data-toast-detail");
  });
});
