// Access to the system colour-scheme query, injectable because not every environment has one.

export const DARK_QUERY = "(prefers-color-scheme: dark)";

/** The subset of MediaQueryList the theme code uses. */
export interface SchemeQuery {
  readonly matches: boolean;
  addEventListener(type: "change", listener: () => void): void;
  removeEventListener(type: "change", listener: () => void): void;
}

export type MatchMedia = (query: string) => SchemeQuery;

/** The page's own matchMedia; without one, the system counts as light and never changes. */
export function defaultMatchMedia(): MatchMedia {
  if (typeof window !== "undefined" && typeof window.matchMedia === "function") {
    return (query) => window.matchMedia(query);
  }
  return () => ({ matches: false, addEventListener() {}, removeEventListener() {} });
}
