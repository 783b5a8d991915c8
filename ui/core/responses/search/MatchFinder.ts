// Finds every match of one query in one body, resumably: `run` goes on until the end or until
// told to yield, so a worker can take a new query between two slices. Matches are kept as their
// start offsets in fixed-size pages of 32-bit numbers (a body is far below 4 GiB), so millions of
// matches cost 4 bytes each and nothing is copied as they grow. In a JSON body a query character
// may match an escape, so a match's length in the text varies: then each match's length is kept
// too, beside its offset and paged the same way (the page needs it to mark the match, and the
// finder has it at no cost); a query that cannot match an escape keeps no lengths, all being its
// own length.

import { escapedPattern, hasEscapableCharacter, isInsideEscape } from "./escapedPattern";
import { JsonTokenWalker } from "./jsonTokenWalker";
import { literalPattern, scopeAccepts, type SearchQuery } from "./searchQuery";

const PAGE_BITS = 16;
const PAGE_SIZE = 1 << PAGE_BITS;
/** Characters the token walk passes between two looks at the clock. */
const WALK_BUDGET = 1 << 20;
/** Matches found between two looks at the clock. */
const MATCHES_PER_CHECK = 1024;

export type FinderProgress = "paused" | "done";

/** Matches from..from+count-1: where each starts in the text and how long it is there. */
export interface MatchSpans {
  offsets: Uint32Array;
  lengths: Uint32Array;
  /** The tree line showing each match, when the searcher knows it (the host's search). */
  lines?: Uint32Array;
}

export class MatchFinder {
  private readonly text: string;
  private readonly query: SearchQuery;
  private readonly pattern: RegExp;
  private readonly walker: JsonTokenWalker | null;
  /** In a JSON body a match may not start inside an escape (the "n" of `\n` is no "n"). */
  private readonly isJson: boolean;
  private readonly pages: Uint32Array[] = [];
  /** The matches' lengths, paged as their offsets; null when every match is the query's length. */
  private readonly lengthPages: Uint32Array[] | null;
  /** A match found whose place in the JSON is still being walked to. */
  private pending = -1;
  private pendingLength = 0;
  private finished = false;
  count = 0;

  /** `isJson`: whether the body is JSON, so keys and values are told apart. */
  constructor(text: string, query: SearchQuery, isJson: boolean) {
    this.text = text;
    this.query = query;
    this.isJson = isJson;
    const escapable = isJson && hasEscapableCharacter(query.text);
    this.pattern = escapable ? escapedPattern(query) : literalPattern(query);
    this.lengthPages = escapable ? [] : null;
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
        this.pendingLength = found[0].length;
      }
      const at = this.pending;
      const length = this.pendingLength;
      if (this.isJson && isInsideEscape(this.text, at)) {
        pattern.lastIndex = at + 1;
        this.pending = -1;
        continue;
      }
      if (this.walker) {
        if (!this.walker.advanceTo(at, WALK_BUDGET)) {
          if (shouldYield()) return "paused";
          continue;
        }
        if (!scopeAccepts(this.query.scope, this.walker.placeOf(at, at + length))) {
          // Not a match here; one may start inside it.
          pattern.lastIndex = at + 1;
          this.pending = -1;
          continue;
        }
      }
      this.pending = -1;
      this.add(at, length);
      if (++sinceCheck >= MATCHES_PER_CHECK) {
        sinceCheck = 0;
        if (shouldYield()) return "paused";
      }
    }
    return "done";
  }

  /** The matches from..from+count-1 (fewer past the last one found). */
  spans(from: number, count: number): MatchSpans {
    const end = Math.min(this.count, from + count);
    const size = Math.max(0, end - from);
    const offsets = new Uint32Array(size);
    const lengths = new Uint32Array(size);
    for (let index = from; index < end; index++) {
      offsets[index - from] = this.offsetAt(index);
      lengths[index - from] = this.lengthAt(index);
    }
    return { offsets, lengths };
  }

  offsetAt(index: number): number {
    return this.pages[index >>> PAGE_BITS][index & (PAGE_SIZE - 1)];
  }

  /** How long the match is in the text. */
  lengthAt(index: number): number {
    const lengths = this.lengthPages;
    return lengths ? lengths[index >>> PAGE_BITS][index & (PAGE_SIZE - 1)] : this.query.text.length;
  }

  private add(offset: number, length: number): void {
    const slot = this.count & (PAGE_SIZE - 1);
    if (slot === 0) {
      this.pages.push(new Uint32Array(PAGE_SIZE));
      this.lengthPages?.push(new Uint32Array(PAGE_SIZE));
    }
    this.pages[this.count >>> PAGE_BITS][slot] = offset;
    if (this.lengthPages) this.lengthPages[this.count >>> PAGE_BITS][slot] = length;
    this.count++;
  }
}
