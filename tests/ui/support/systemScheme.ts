// A controllable stand-in for the system colour-scheme query, which the test DOM lacks.

import type { MatchMedia, SchemeQuery } from "../../../ui/core";

export class SystemScheme {
  matches: boolean;
  readonly listeners = new Set<() => void>();
  readonly queries: string[] = [];

  constructor(dark: boolean) {
    this.matches = dark;
  }

  readonly matchMedia: MatchMedia = (query) => {
    this.queries.push(query);
    const scheme = this;
    const list: SchemeQuery = {
      get matches() {
        return scheme.matches;
      },
      addEventListener: (_type, listener) => scheme.listeners.add(listener),
      removeEventListener: (_type, listener) => scheme.listeners.delete(listener),
    };
    return list;
  };

  /** The system switches between light and dark. */
  set(dark: boolean): void {
    this.matches = dark;
    for (const listener of [...this.listeners]) listener();
  }
}
