// Walks a JSON text token by token, forward only, to say what a position lies in: a key, a value
// (string, number or literal) or neither (white space and punctuation). It does not validate:
// the body was already read as JSON by the tree, and a walk over anything else still ends.

import { IN_KEY, IN_VALUE } from "./searchQuery";

const NOTHING = 0;

export class JsonTokenWalker {
  private readonly text: string;
  /** Where the next token is looked for. */
  private pos = 0;
  /** The last token read: [start, end) and what it is. */
  start = 0;
  end = 0;
  place = NOTHING;

  constructor(text: string) {
    this.text = text;
  }

  /**
   * Reads tokens until the last one read ends after `at`, or `budget` characters were passed;
   * answers whether it got there (false: call again to go on).
   */
  advanceTo(at: number, budget: number): boolean {
    const text = this.text;
    const length = text.length;
    const stop = this.pos + budget;
    while (this.end <= at) {
      if (this.pos >= length) return true;
      if (this.pos >= stop) return false;
      this.readToken(text, length);
    }
    return true;
  }

  /** What [from, to) lies wholly inside: IN_KEY, IN_VALUE or 0. */
  placeOf(from: number, to: number): number {
    if (from < this.start || to > this.end || this.place === NOTHING) return NOTHING;
    if (this.text.charCodeAt(this.start) !== 34) return this.place;
    // Inside a string: between its quotes.
    return from > this.start && to < this.end ? this.place : NOTHING;
  }

  private readToken(text: string, length: number): void {
    let pos = this.pos;
    let c = text.charCodeAt(pos);
    while (c === 32 || c === 10 || c === 13 || c === 9) c = text.charCodeAt(++pos);
    this.start = pos;
    if (c === 34) {
      const end = stringEnd(text, pos);
      let next = end;
      let k = text.charCodeAt(next);
      while (k === 32 || k === 10 || k === 13 || k === 9) k = text.charCodeAt(++next);
      this.end = end;
      this.place = k === 58 ? IN_KEY : IN_VALUE;
    } else if (isPunctuation(c) || pos >= length) {
      this.end = Math.min(length, pos + 1);
      this.place = NOTHING;
    } else {
      let end = pos + 1;
      while (end < length) {
        const k = text.charCodeAt(end);
        if (k === 32 || k === 10 || k === 13 || k === 9 || isPunctuation(k) || k === 34) break;
        end++;
      }
      this.end = end;
      this.place = IN_VALUE;
    }
    this.pos = this.end;
  }
}

function isPunctuation(c: number): boolean {
  return c === 123 || c === 125 || c === 91 || c === 93 || c === 44 || c === 58;
}

/** The position after the closing quote of the string opening at `start`, or the text's end. */
function stringEnd(text: string, start: number): number {
  let quote = text.indexOf('"', start + 1);
  while (quote >= 0) {
    let backslashes = 0;
    while (text.charCodeAt(quote - 1 - backslashes) === 92) backslashes++;
    if (backslashes % 2 === 0) return quote + 1;
    quote = text.indexOf('"', quote + 1);
  }
  return text.length;
}
