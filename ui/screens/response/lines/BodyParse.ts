// Reading one response body into tree lines, shared by whatever shows or copies that body. The
// first slice runs at once, so an ordinary body is ready on the first render; a large one goes on
// slice by slice while something holds it, and pauses when nothing does.
//
// The performance marks "response:parse-start" and "response:parse-end" bracket the reading of a
// body, so that timings of parse and render can be taken apart in the real window.

import type { JsonLines } from "./JsonLines";
import { JsonLineScanner } from "./JsonLineScanner";
import { markTiming } from "../timingMarks";
import { SLICE_MS, inNextTask, yieldAfter } from "./timeSlices";

export type BodyShape = { kind: "pending" } | { kind: "json"; lines: JsonLines } | { kind: "text" };
export type SettledShape = Exclude<BodyShape, { kind: "pending" }>;

const PENDING: BodyShape = { kind: "pending" };

let lastId = 0;

export class BodyParse {
  /** Tells parses apart cheaply, where comparing bodies would compare megabytes. */
  readonly id = ++lastId;
  readonly body: string;
  private scanner: JsonLineScanner | null;
  private shape: BodyShape;
  private holders = 0;
  private cancelSlice: (() => void) | null = null;
  private readonly listeners = new Set<() => void>();

  constructor(body: string) {
    this.body = body;
    markTiming("response:parse-start");
    this.scanner = new JsonLineScanner(body);
    this.shape = PENDING;
    this.slice();
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getSnapshot = (): BodyShape => this.shape;

  /** Keeps the reading going until the returned release is called. */
  hold(): () => void {
    this.holders++;
    registry.held(this);
    this.schedule();
    let released = false;
    return () => {
      if (released) return;
      released = true;
      this.holders--;
      if (this.holders === 0) {
        this.cancelSlice?.();
        this.cancelSlice = null;
        registry.released(this);
      }
    };
  }

  /** The finished shape, reading on as needed. */
  settled(): Promise<SettledShape> {
    if (this.shape.kind !== "pending") return Promise.resolve(this.shape);
    const release = this.hold();
    return new Promise((resolve) => {
      const unsubscribe = this.subscribe(() => {
        if (this.shape.kind === "pending") return;
        unsubscribe();
        release();
        resolve(this.shape);
      });
    });
  }

  private schedule(): void {
    if (this.cancelSlice || this.shape.kind !== "pending" || this.holders === 0) return;
    this.cancelSlice = inNextTask(() => {
      this.cancelSlice = null;
      this.slice();
    });
  }

  private slice(): void {
    const scanner = this.scanner;
    if (!scanner) return;
    const outcome = scanner.run(yieldAfter(SLICE_MS));
    if (outcome === "paused") {
      this.schedule();
      return;
    }
    this.shape = outcome === "done" ? { kind: "json", lines: scanner.lines() } : { kind: "text" };
    this.scanner = null;
    markTiming("response:parse-end");
    for (const listener of [...this.listeners]) listener();
  }
}

// Parses being shown or copied, plus the last one let go, so that flipping to the headers and
// back, or copying what was just shown, does not read the body again. Holding a different body
// drops that spare one, so an old large response does not linger beside a new one.
class ParseRegistry {
  private readonly inUse = new Set<BodyParse>();
  private spare: BodyParse | null = null;

  find(body: string): BodyParse | null {
    for (const parse of this.inUse) if (parse.body === body) return parse;
    return this.spare?.body === body ? this.spare : null;
  }

  created(parse: BodyParse): void {
    this.spare = parse;
  }

  held(parse: BodyParse): void {
    this.inUse.add(parse);
    this.spare = null;
  }

  released(parse: BodyParse): void {
    this.inUse.delete(parse);
    this.spare = parse;
  }
}

const registry = new ParseRegistry();

/** The parse of `body`: the one already under way or done, or a new one. */
export function bodyParseFor(body: string): BodyParse {
  const known = registry.find(body);
  if (known) return known;
  const parse = new BodyParse(body);
  registry.created(parse);
  return parse;
}

/**
 * As bodyParseFor, for a view about to show the body. A body equal to one already read (the same
 * request sent again, say) reuses that reading; its parse marks are then set together, so every
 * body shown has both marks.
 */
export function bodyParseToShow(body: string): BodyParse {
  const known = registry.find(body);
  if (!known) return bodyParseFor(body);
  if (known.getSnapshot().kind !== "pending") {
    markTiming("response:parse-start");
    markTiming("response:parse-end");
  }
  return known;
}
