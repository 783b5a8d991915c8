// The state of a search of the shown body: what is typed (debounced into the query the worker
// runs), the growing match count, and the current match. Matches are fetched from the
// searcher a window at a time around the current match, so stepping through a body with
// millions of matches holds only a few hundred of them on the page.

import { useCallback, useEffect, useRef, useState } from "react";
import type { BodySearch, MatchSpans, SearchProgress, SearchQuery } from "../../../core";

/** Typing pauses this long before a search starts; each key press before that restarts the wait. */
const DEBOUNCE_MS = 150;
/** Matches fetched at once around the current match. */
const WINDOW = 256;

export interface CurrentMatch {
  /** Its place among all matches, from 0. */
  index: number;
  /** Where it starts in the body text. */
  offset: number;
  /** Its length in the body text: in JSON an escape makes it longer than the query. */
  length: number;
  /** The tree line that shows it, when the searcher says (the host's search does). */
  line: number | null;
}

/** What searches one body: the page's BodySearch, or the host's for a body it keeps. */
export type Searcher = Pick<BodySearch, "search" | "spans" | "dispose">;

const NO_PROGRESS: SearchProgress = { count: 0, done: true };

/** `openSearcher` makes the searcher of the shown body; a new one (a new body) starts afresh. */
export function useBodySearch(openSearcher: () => Searcher, active: boolean) {
  const [input, setInput] = useState<SearchQuery>({ text: "", caseSensitive: false, scope: "both" });
  const [query, setQuery] = useState<SearchQuery | null>(null);
  const [progress, setProgress] = useState<SearchProgress>(NO_PROGRESS);
  const [current, setCurrent] = useState<CurrentMatch | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [search, setSearch] = useState<Searcher | null>(null);
  // Matches fetched for the running query; a new query (or body) starts a new generation.
  const generation = useRef(0);
  const fetched = useRef<{ generation: number; from: number; spans: MatchSpans } | null>(null);

  useEffect(() => {
    if (!active) return;
    const created = openSearcher();
    setSearch(created);
    return () => {
      created.dispose();
      setSearch(null);
    };
  }, [openSearcher, active]);

  useEffect(() => {
    const timer = setTimeout(() => setQuery(input.text === "" ? null : input), DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [input]);

  const goTo = useCallback(
    async (index: number) => {
      if (!search) return;
      const own = ++generation.current;
      let known = fetched.current;
      if (!known || index < known.from || index >= known.from + known.spans.offsets.length) {
        const from = Math.max(0, index - WINDOW / 2);
        const spans = await search.spans(from, WINDOW);
        if (own !== generation.current) return;
        known = { generation: own, from, spans };
        fetched.current = known;
      }
      const at = index - known.from;
      if (at < known.spans.offsets.length)
        setCurrent({
          index,
          offset: known.spans.offsets[at],
          length: known.spans.lengths[at],
          line: known.spans.lines?.[at] ?? null,
        });
    },
    [search],
  );

  useEffect(() => {
    generation.current++;
    fetched.current = null;
    setCurrent(null);
    setFailure(null);
    setProgress(NO_PROGRESS);
    if (!search || !query) return;
    setProgress({ count: 0, done: false });
    let shownFirst = false;
    search.search(
      query,
      (next) => {
        setProgress(next);
        if (!shownFirst && next.count > 0) {
          shownFirst = true;
          void goTo(0);
        }
      },
      setFailure,
    );
  }, [search, query, goTo]);

  const step = useCallback(
    (by: 1 | -1) => {
      if (!query || progress.count === 0) return;
      const from = current?.index ?? (by === 1 ? -1 : 0);
      const index = (from + by + progress.count) % progress.count;
      // A window fetched while the count was still growing may end early; fetch it again then.
      const known = fetched.current;
      if (known && index >= known.from + known.spans.offsets.length) fetched.current = null;
      void goTo(index);
    },
    [query, progress.count, current, goTo],
  );

  return {
    input,
    setInput,
    /** The query now shown (debounced), or null when nothing is searched. */
    query,
    progress,
    current,
    failure,
    next: useCallback(() => step(1), [step]),
    previous: useCallback(() => step(-1), [step]),
  };
}

export type BodySearchState = ReturnType<typeof useBodySearch>;
