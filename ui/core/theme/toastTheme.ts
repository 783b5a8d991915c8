// The style of the toast host: the theme setting itself, or, while it is "auto", "dark" or
// "light" from the system query, following its changes. Shaped for useSyncExternalStore.

import { settingsStore, type SettingsStore } from "../settings/SettingsStore";
import { DARK_QUERY, defaultMatchMedia, type MatchMedia } from "./colorScheme";

export interface ToastThemeSource {
  subscribe(listener: () => void): () => void;
  getSnapshot(): string;
}

export function resolveToastTheme(theme: string, systemDark: boolean): string {
  if (theme === "auto") return systemDark ? "dark" : "light";
  return theme;
}

export function createToastThemeSource(
  options: { matchMedia?: MatchMedia; store?: SettingsStore } = {},
): ToastThemeSource {
  const store = options.store ?? settingsStore;
  const query = (options.matchMedia ?? defaultMatchMedia())(DARK_QUERY);
  const current = () => resolveToastTheme(String(store.getSnapshot().settings.theme), query.matches);

  return {
    getSnapshot: current,
    subscribe(listener) {
      const unsubscribe = store.subscribe(listener);
      query.addEventListener("change", listener);
      return () => {
        unsubscribe();
        query.removeEventListener("change", listener);
      };
    },
  };
}
