// The search of a body the host keeps (see ../hostBody): the same handle as BodySearch, with
// the host searching its own copy of the text. The host answers a query with its count and a
// first window of matches at once, each with the tree line that shows it, and keeps the query's
// matches for the windows asked after.

import { searchKept, type HostMatches } from "../hostBody";
import type { SearchProgress } from "./BodySearch";
import type { MatchSpans } from "./MatchFinder";
import type { SearchQuery } from "./searchQuery";

/** Matches the first answer brings. */
const FIRST_WINDOW = 256;

type SearchKept = typeof searchKept;

function spansOf(matches: HostMatches): MatchSpans {
  return {
    offsets: Uint32Array.from(matches.offsets),
    lengths: Uint32Array.from(matches.lengths),
    lines: Uint32Array.from(matches.lines),
  };
}

const NO_SPANS: MatchSpans = { offsets: new Uint32Array(0), lengths: new Uint32Array(0) };

export class HostBodySearch {
  private readonly key: string;
  private readonly searchHost: SearchKept;
  private id = 0;
  private query: SearchQuery | null = null;
  private first: MatchSpans = NO_SPANS;
  private disposed = false;

  /** `searchHost` asks the host (a parameter for the tests). */
  constructor(key: string, searchHost: SearchKept = searchKept) {
    this.key = key;
    this.searchHost = searchHost;
  }

  /** Starts a search; `onProgress` hears its count once the host has it. An empty query finds nothing. */
  search(query: SearchQuery, onProgress: (progress: SearchProgress) => void, onFailure: (text: string) => void): void {
    const id = ++this.id;
    this.query = query;
    this.first = NO_SPANS;
    this.searchHost(this.key, query, 0, FIRST_WINDOW).then(
      (matches) => {
        if (id !== this.id || this.disposed) return;
        this.first = spansOf(matches);
        onProgress({ count: matches.count, done: true });
      },
      (error: unknown) => {
        if (id !== this.id || this.disposed) return;
        onFailure(`The search failed: ${typeof error === "string" ? error : String(error)}`);
      },
    );
  }

  /** Where matches from..from+count-1 of the current search start, their lengths and lines. */
  async spans(from: number, count: number): Promise<MatchSpans> {
    const query = this.query;
    if (!query || this.disposed) return NO_SPANS;
    // The first window came with the count.
    if (from === 0 && count <= FIRST_WINDOW && this.first.offsets.length > 0) return this.first;
    const id = this.id;
    try {
      const matches = await this.searchHost(this.key, query, from, count);
      return id === this.id && !this.disposed ? spansOf(matches) : NO_SPANS;
    } catch {
      return NO_SPANS;
    }
  }

  dispose(): void {
    this.disposed = true;
    this.query = null;
  }
}
