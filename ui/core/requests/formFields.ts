// The fields of a form body ('form-data' or 'x-www-form-urlencoded') are kept in the body row's
// raw_data as a JSON list of {key, value, active}, plus the pair's text as it was pasted ("typed")
// where there is one; a request of another body type keeps its text.

import type { KeyValueRow } from "./keyValueRows";

export const FORM_BODY_TYPES = ["form-data", "x-www-form-urlencoded"] as const;

export function isFormBodyType(bodyType: string | null | undefined): boolean {
  return bodyType === "form-data" || bodyType === "x-www-form-urlencoded";
}

export function formFieldsText(rows: readonly KeyValueRow[]): string {
  return JSON.stringify(
    rows.map(({ key, value, active, typed }) =>
      typed === undefined ? { key, value, active } : { key, value, active, typed },
    ),
  );
}

/** The rows of a stored form body; anything that is not such a list reads as no rows. */
export function parseFormFields(text: string | null | undefined): KeyValueRow[] {
  if (!text) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  return parsed.flatMap((item: unknown) => {
    if (!item || typeof item !== "object") return [];
    const { key, value, active, typed } = item as Record<string, unknown>;
    if (typeof key !== "string") return [];
    const row: KeyValueRow = { key, value: typeof value === "string" ? value : "", active: active !== false };
    return [typeof typed === "string" ? { ...row, typed } : row];
  });
}
