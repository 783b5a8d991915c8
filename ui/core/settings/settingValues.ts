// Conversion between the settings table's texts and the typed values the interface holds.

import type { SettingValue } from "./defaultSettings";

const INTEGER_KEYS = new Set(["editor_font_size", "request_timeout", "response_pane_height"]);

/** The typed value of a stored text: base-10 integers for the numeric keys, booleans, else text. */
export function parseSettingValue(key: string, text: string): SettingValue {
  if (INTEGER_KEYS.has(key)) return Number.parseInt(text, 10);
  if (text === "true") return true;
  if (text === "false") return false;
  return text;
}

export function formatSettingValue(value: SettingValue): string {
  return typeof value === "string" ? value : String(value);
}
