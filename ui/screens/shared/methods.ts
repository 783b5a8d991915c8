// The HTTP methods every picker offers, in display order, with the text colour each method is
// shown in (the same in both themes). A method outside the table keeps the surrounding colour.
import type { DropdownOption } from "./DropdownSelect";

export const methodColors: Readonly<Record<string, string>> = Object.freeze({
  GET: "text-green-600",
  POST: "text-blue-600",
  PUT: "text-orange-400",
  DELETE: "text-red-400",
  PATCH: "text-purple-400",
  HEAD: "text-gray-400",
  OPTIONS: "text-gray-600",
});

export const requestMethods: readonly string[] = Object.freeze(Object.keys(methodColors));

export const methodOptions: readonly DropdownOption[] = Object.freeze(
  requestMethods.map((method) => ({ label: method, value: method, className: methodColors[method] })),
);

/** The method's colour class, or undefined for a method the table does not know. */
export function methodColor(method: string): string | undefined {
  return Object.hasOwn(methodColors, method) ? methodColors[method] : undefined;
}
