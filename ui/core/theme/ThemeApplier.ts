// Keeps the root element's "light"/"dark" class in step with the theme setting. While the theme
// is "auto" it follows the system's colour scheme as it changes; the listener is removed as
// soon as the theme becomes anything else.

import { settingsStore, type SettingsStore } from "../settings/SettingsStore";
import { DARK_QUERY, defaultMatchMedia, type MatchMedia, type SchemeQuery } from "./colorScheme";

export interface ThemeOptions {
  root?: Element;
  matchMedia?: MatchMedia;
  store?: SettingsStore;
}

/** Sets the class for one theme value: "auto" resolves through the system query. */
export function applyTheme(theme: string, root: Element, query: SchemeQuery): void {
  root.classList.remove("light", "dark");
  if (theme === "auto") root.classList.add(query.matches ? "dark" : "light");
  // A class name cannot be empty or hold white space; such a stored value leaves no class.
  else if (/^\S+$/.test(theme)) root.classList.add(theme);
}

/** Applies the current theme at once and on every change; returns the function that stops it. */
export function startThemeApplier(options: ThemeOptions = {}): () => void {
  const root = options.root ?? document.documentElement;
  const store = options.store ?? settingsStore;
  const query = (options.matchMedia ?? defaultMatchMedia())(DARK_QUERY);

  let theme: string | null = null;
  const onSystemChange = () => applyTheme("auto", root, query);

  const sync = () => {
    const next = String(store.getSnapshot().settings.theme);
    if (next === theme) return;
    if (theme === "auto") query.removeEventListener("change", onSystemChange);
    theme = next;
    applyTheme(theme, root, query);
    if (theme === "auto") query.addEventListener("change", onSystemChange);
  };

  sync();
  const unsubscribe = store.subscribe(sync);
  return () => {
    unsubscribe();
    if (theme === "auto") query.removeEventListener("change", onSystemChange);
    theme = null;
  };
}
