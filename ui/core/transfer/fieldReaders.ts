// Reading the parsed tree of a file other programs wrote. Real files leave fields out, write null
// for nothing, or a number where text was meant, and all of that is read as meant; a field whose
// value cannot be what it names (a list of headers that is a number) stops the import with the
// field's path, so the user knows where the file is broken.

import { ImportError } from "./importErrors";

export type JsonObject = Record<string, unknown>;

export function isObject(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function kindOf(value: unknown): string {
  if (value === undefined) return "missing";
  if (value === null) return "null";
  if (Array.isArray(value)) return "a list";
  if (typeof value === "object") return "an object";
  if (typeof value === "string") return "text";
  return `a ${typeof value}`;
}

export function wrongType(path: string, expected: string, value: unknown): ImportError {
  return new ImportError(`The field ${path} should be ${expected}, but it is ${kindOf(value)}.`);
}

/** A list; absent or null is an empty list. */
export function listAt(value: unknown, path: string): unknown[] {
  if (value === undefined || value === null) return [];
  if (Array.isArray(value)) return value;
  throw wrongType(path, "a list", value);
}

/** A list, or one object written where a list of them was meant (Postman's `event`). */
export function listOrOneAt(value: unknown, path: string): unknown[] {
  return isObject(value) ? [value] : listAt(value, path);
}

/** An object; absent or null is undefined. */
export function objectAt(value: unknown, path: string): JsonObject | undefined {
  if (value === undefined || value === null) return undefined;
  if (isObject(value)) return value;
  throw wrongType(path, "an object", value);
}

/** Text; absent or null is "", a number or true/false is written out as text. */
export function textAt(value: unknown, path: string): string {
  if (value === undefined || value === null) return "";
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean" || typeof value === "bigint") return String(value);
  throw wrongType(path, "text", value);
}

/** Text where any value will do: objects and lists are written as JSON (a variable's value). */
export function looseText(value: unknown): string {
  if (value === undefined || value === null) return "";
  if (typeof value === "string") return value;
  if (typeof value === "object") return JSON.stringify(value);
  return String(value);
}

/** Whether a switch is on: true, "true" and 1 count as on. */
export function isTrue(value: unknown): boolean {
  return value === true || value === "true" || value === 1;
}
