// The HTTP methods every picker offers, in display order, with the text colour each method is
// shown in. Each method keeps its hue in both themes; the shades are the ones that reach 4.5:1 on
// every background a method label stands on (the picker, its list with the marked and hovered
// rows, the sidebar and its selected row): darker in the light theme, lighter in the dark one.
// A method outside the table keeps the surrounding colour.
import type { DropdownOption } from "./DropdownSelect";

export const methodColors: Readonly<Record<string, string>> = Object.freeze({
  GET: "text-green-800 dark:text-green-400",
  POST: "text-blue-700 dark:text-blue-400",
  PUT: "text-orange-800 dark:text-orange-400",
  DELETE: "text-red-700 dark:text-red-300",
  PATCH: "text-purple-700 dark:text-purple-300",
  HEAD: "text-gray-600 dark:text-gray-300",
  OPTIONS: "text-gray-700 dark:text-gray-400",
});

export const requestMethods: readonly string[] = Object.freeze(Object.keys(methodColors));

export const methodOptions: readonly DropdownOption[] = Object.freeze(
  requestMethods.map((method) => ({ label: method, value: method, className: methodColors[method] })),
);

/** The method's colour class, or undefined for a method the table does not know. */
export function methodColor(method: string): string | undefined {
  return Object.hasOwn(methodColors, method) ? methodColors[method] : undefined;
}
