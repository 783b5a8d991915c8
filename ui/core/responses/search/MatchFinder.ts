// Finds every match of one query in one body, resumably: `run` goes on until the end or until
// told to yield, so a worker can take a new query between two slices. Matches are kept as their
// start offsets in fixed-size pages of 32-bit numbers (a body is far below 4 GiB), so millions of
// matches cost 4 bytes each and nothing is copied as they grow.

import { JsonTokenWalker } from "./jsonTokenWalker";
import { literalPattern, scopeAccepts, type SearchQuery } from "./searchQuery";

const PAGE_BITS = 16;
const PAGE_SIZE = 1 << PAGE_BITS;
/** Characters the token walk passes between two looks at the clock. */
const WALK_BUDGET = 1 << 20;
/** Matches found between two looks at the clock. */
const MATCHES_PER_CHECK = 1024;

export type FinderProgress = "paused" | "done";

export class MatchFinder {
  readonly length: number;
  private readonly text: string;
  private readonly query: SearchQuery;
  private readonly pattern: RegExp;
  private readonly walker: JsonTokenWalker | null;
  private readonly pages: Uint32Array[] = [];
  /** A match found whose place in the JSON is still being walked to. */
  private pending = -1;
  private finished = false;
  count = 0;

  /** `isJson`: whether the body is JSON, so keys and values are told apart. */
  constructor(text: string, query: SearchQuery, isJson: boolean) {
    this.text = text;
    this.query = query;
    this.length = query.text.length;
    this.pattern = literalPattern(query);
    // Under Both, a query without quotes, white space or punctuation can only match inside a key
    // or a value, so the walk that tells them apart is needed only for the others.
    const needsWalk = query.scope !== "both" || /["\s{}[\],:]/.test(query.text);
    this.walker = isJson && needsWalk ? new JsonTokenWalker(text) : null;
    this.finished = query.text === "";
  }

  get done(): boolean {
    return this.finished;
  }

  run(shouldYield: () => boolean): FinderProgress {
    const pattern = this.pattern;
    let sinceCheck = 0;
    while (!this.finished) {
      if (this.pending < 0) {
        const found = pattern.exec(this.text);
        if (!found) {
          this.finished = true;
          break;
        }
        this.pending = found.index;
      }
      const at = this.pending;
      if (this.walker) {
        if (!this.walker.advanceTo(at, WALK_BUDGET)) {
          if (shouldYield()) return "paused";
          continue;
        }
        if (!scopeAccepts(this.query.scope, this.walker.placeOf(at, at + this.length))) {
          // Not a match here; one may start inside it.
          pattern.lastIndex = at + 1;
          this.pending = -1;
          continue;
        }
      }
      this.pending = -1;
      this.add(at);
      if (++sinceCheck >= MATCHES_PER_CHECK) {
        sinceCheck = 0;
        if (shouldYield()) return "paused";
      }
    }
    return "done";
  }

  /** Start offsets of the matches from..from+count-1 (fewer past the last one found). */
  offsets(from: number, count: number): Uint32Array {
    const end = Math.min(this.count, from + count);
    const out = new Uint32Array(Math.max(0, end - from));
    for (let index = from; index < end; index++) out[index - from] = this.offsetAt(index);
    return out;
  }

  offsetAt(index: number): number {
    return this.pages[index >>> PAGE_BITS][index & (PAGE_SIZE - 1)];
  }

  private add(offset: number): void {
    const slot = this.count & (PAGE_SIZE - 1);
    if (slot === 0) this.pages.push(new Uint32Array(PAGE_SIZE));
    this.pages[this.count >>> PAGE_BITS][slot] = offset;
    this.count++;
  }
}
