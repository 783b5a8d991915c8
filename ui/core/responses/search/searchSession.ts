// The searcher's side of a body search, the same in the worker and, where there are no workers
// (the tests' Node), on the page: it holds one body and at most one running query. A new query
// drops the running one at the next slice, and the running one reports its count as it grows
// (at once on its first match, then after each slice), so a large body shows its first match and
// a growing count long before the last match is found.

import { PieceJoiner, type BodyPiece } from "../bodyPieces";
import { MatchFinder, type MatchSpans } from "./MatchFinder";
import type { SearchQuery } from "./searchQuery";

export type SearchRequest =
  /** The body comes in pieces (see bodyPieces), after what it is. */
  | { type: "kind"; isJson: boolean }
  | BodyPiece
  /** The body whole, for a session on the page, which shares the page's string. */
  | { type: "text"; text: string }
  | { type: "search"; id: number; query: SearchQuery }
  | { type: "spans"; id: number; ask: number; from: number; count: number };

export type SearchAnswer =
  /** The whole body has come: queries asked from now on are searched here. */
  | { type: "ready" }
  | { type: "progress"; id: number; count: number; done: boolean }
  | { type: "spans"; id: number; ask: number; from: number; spans: MatchSpans };

/** Work per slice before a turn of the event loop lets a newer query in. */
const SLICE_MS = 30;

export class SearchSession {
  private text = "";
  private readonly joiner = new PieceJoiner();
  private isJson = false;
  private finder: MatchFinder | null = null;
  private id = 0;
  private scheduled = false;
  private readonly answer: (message: SearchAnswer) => void;
  private readonly later: (callback: () => void) => void;

  constructor(answer: (message: SearchAnswer) => void, later: (callback: () => void) => void) {
    this.answer = answer;
    this.later = later;
  }

  receive(request: SearchRequest): void {
    if (request.type === "kind") {
      this.isJson = request.isJson;
    } else if (request.type === "piece") {
      const whole = this.joiner.add(request);
      if (whole !== null) this.take(whole);
    } else if (request.type === "text") {
      this.take(request.text);
    } else if (request.type === "search") {
      this.id = request.id;
      this.finder = new MatchFinder(this.text, request.query, this.isJson);
      this.schedule();
    } else if (request.id === this.id && this.finder) {
      const spans = this.finder.spans(request.from, request.count);
      this.answer({ type: "spans", id: request.id, ask: request.ask, from: request.from, spans });
    }
  }

  private take(text: string): void {
    this.text = text;
    this.finder = null;
    this.answer({ type: "ready" });
  }

  private schedule(): void {
    if (this.scheduled) return;
    this.scheduled = true;
    this.later(() => {
      this.scheduled = false;
      this.slice();
    });
  }

  private slice(): void {
    const finder = this.finder;
    if (!finder) return;
    const end = performance.now() + SLICE_MS;
    const before = finder.count;
    // The first match is reported as soon as it is found.
    const progress = finder.run(() => performance.now() >= end || (before === 0 && finder.count > 0));
    const done = progress === "done";
    if (done || finder.count !== before) this.answer({ type: "progress", id: this.id, count: finder.count, done });
    if (!done) this.schedule();
  }
}
