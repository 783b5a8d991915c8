// Says what a position of a JSON text lies in: a key, a value (string, number or literal) or
// neither (white space and punctuation), for positions asked in increasing order. It hops from
// string to string with indexOf, since only strings can hide punctuation: what lies between two
// strings is read only around the positions asked. It does not validate: the body was already
// read as JSON by the tree, and a walk over anything else still ends.

import { IN_KEY, IN_VALUE } from "./searchQuery";

const NOTHING = 0;

export class JsonTokenWalker {
  private readonly text: string;
  /** Outside any string: where the next string is looked for. */
  private pos = 0;
  /** The next string's opening quote at or after `pos` (-1: none), once looked for. */
  private nextQuote = -2;
  /** The token holding the last position asked: [start, end) and what it is. */
  start = 0;
  end = 0;
  place = NOTHING;

  constructor(text: string) {
    this.text = text;
  }

  /**
   * Goes on towards `at`, passing strings until about `budget` characters were passed; answers
   * whether it got there (false: call again to go on). Then `placeOf` tells about `at`.
   */
  advanceTo(at: number, budget: number): boolean {
    if (at >= this.start && at < this.end) return true;
    const text = this.text;
    const stop = this.pos + budget;
    for (;;) {
      if (this.nextQuote === -2) this.nextQuote = text.indexOf('"', this.pos);
      const quote = this.nextQuote;
      if (quote < 0 || quote > at) {
        this.literalAround(at);
        return true;
      }
      const end = stringEnd(text, quote);
      this.pos = end;
      this.nextQuote = -2;
      if (end > at) {
        let next = end;
        let k = text.charCodeAt(next);
        while (k === 32 || k === 10 || k === 13 || k === 9) k = text.charCodeAt(++next);
        this.start = quote;
        this.end = end;
        this.place = k === 58 ? IN_KEY : IN_VALUE;
        return true;
      }
      if (this.pos >= stop) return false;
    }
  }

  /** What [from, to) lies wholly inside: IN_KEY, IN_VALUE or 0. */
  placeOf(from: number, to: number): number {
    if (from < this.start || to > this.end || this.place === NOTHING) return NOTHING;
    if (this.text.charCodeAt(this.start) !== 34) return this.place;
    // Inside a string: between its quotes.
    return from > this.start && to < this.end ? this.place : NOTHING;
  }

  /** The number or literal around `at`, outside strings; an empty token on white space or punctuation. */
  private literalAround(at: number): void {
    const text = this.text;
    let start = at;
    while (start > this.pos && isLiteralChar(text.charCodeAt(start - 1))) start--;
    let end = at;
    while (end < text.length && isLiteralChar(text.charCodeAt(end))) end++;
    this.start = start;
    this.end = end;
    this.place = end > start ? IN_VALUE : NOTHING;
  }
}

function isLiteralChar(c: number): boolean {
  return !(
    c === 32 ||
    c === 10 ||
    c === 13 ||
    c === 9 ||
    c === 34 ||
    c === 123 ||
    c === 125 ||
    c === 91 ||
    c === 93 ||
    c === 44 ||
    c === 58
  );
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
