// Whether a key press is a listed combination such as ["Ctrl", "Shift", "Tab"]. Alt and the
// Super key are never part of one: the desktop keeps most of those for itself.

export type KeyNames = readonly string[];

const MODIFIERS = new Set(["Ctrl", "Shift"]);

type PressedKey = Pick<KeyboardEvent, "key" | "code" | "ctrlKey" | "shiftKey" | "altKey" | "metaKey">;

/** The key the physical key stands for on a US layout: "KeyN" is "n", "Tab" is "tab". */
function keyOfCode(code: string): string {
  return (/^Key([A-Z])$/.exec(code)?.[1] ?? code).toLowerCase();
}

/** The key a press stands for, lower case. */
function keyOf(event: PressedKey): string {
  const key = event.key.toLowerCase();
  // WebKitGTK names Shift+Tab "Unidentified" (GTK reports it as a key of its own, GDK_KEY_ISO_Left_Tab,
  // https://gitlab.gnome.org/GNOME/gtk/-/blob/gtk-3-24/gdk/gdkkeysyms.h); the physical key is still Tab.
  if (key === "unidentified") return keyOfCode(event.code);
  // With a Cyrillic or Greek layout active, Ctrl+N arrives as the layout's own letter; the
  // physical key still tells which Latin letter it carries.
  if (key.length === 1 && key > "\u007f" && /^Key[A-Z]$/.test(event.code)) return keyOfCode(event.code);
  return key;
}

/** A letter or a named key (Tab, Enter, F2) rather than punctuation. */
function takesShift(key: string): boolean {
  return /^[a-z0-9]$/i.test(key) || key.length > 1;
}

export function matchesKeys(keys: KeyNames, event: PressedKey): boolean {
  if (event.altKey || event.metaKey) return false;
  const key = keys.find((name) => !MODIFIERS.has(name));
  if (key === undefined || keyOf(event) !== key.toLowerCase()) return false;
  if (event.ctrlKey !== keys.includes("Ctrl")) return false;
  // Punctuation sits on a shifted key in many layouts ("/" is Shift+7 on a German keyboard), so
  // Shift is part of a combination only for letters and named keys.
  return !takesShift(key) || event.shiftKey === keys.includes("Shift");
}
