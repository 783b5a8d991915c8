// A JSON body as the flat list of lines a fully expanded tree shows: one line per member or
// element (a leaf, or a container's header) plus one closing line per non-empty container, each
// with its depth. Nothing is copied out of the body: a line is three 32-bit numbers that point
// back into the body text, so even a 100 MB body costs about 12 bytes per line and no parsed
// objects at all. Keys and values are decoded only for the lines that are drawn or copied.

import type { LinePages } from "./LinePages";
import { jsonNumberEnd, jsonStringEnd } from "../../../core";

export const STRING = 0;
export const NUMBER = 1;
export const TRUE = 2;
export const FALSE = 3;
export const NULL = 4;
export const EMPTY_OBJECT = 5;
export const EMPTY_ARRAY = 6;
export const OBJECT = 7;
export const ARRAY = 8;
export const CLOSE_OBJECT = 9;
export const CLOSE_ARRAY = 10;

export type LineKind = number;

/** `keys` value of a line whose node has no name (the root, array elements, closing lines). */
export const NO_KEY = 0xffffffff;

const KIND_BITS = 4;
const KIND_MASK = (1 << KIND_BITS) - 1;

export function packTag(kind: LineKind, depth: number): number {
  return depth * (KIND_MASK + 1) + kind;
}

export function isContainerHeader(kind: LineKind): boolean {
  return kind === OBJECT || kind === ARRAY;
}

export function isClosing(kind: LineKind): boolean {
  return kind === CLOSE_OBJECT || kind === CLOSE_ARRAY;
}

/**
 * What the tree reads of a body's lines, whoever worked them out: the page (JsonLines, over the
 * body it holds) or the host (HostTreeLines, for a body too large to hand to the page). Offsets
 * are in UTF-16 units of the body text either way. A line must be loaded before it is read;
 * lines the page worked out always are.
 */
export interface TreeLines {
  readonly count: number;
  /** A generous estimate of the widest line in px, so the tree can scroll sideways before every line was drawn. */
  readonly widestLinePx: number;
  kind(line: number): LineKind;
  depth(line: number): number;
  /** Offset of the opening quote of the line's key, or NO_KEY. */
  keyAt(line: number): number;
  /** Leaves only: offset of the value. */
  valueAt(line: number): number;
  /** Header lines only: how many members or elements the container has. */
  childCount(line: number): number;
  /** The closing line of the container whose header is `header`. */
  closingLineOf(header: number): number;
  /** Whether the node that ends at `line` is the last of its parent (takes no comma). */
  endsLastNode(line: number): boolean;
  /** The key as written in the body (quotes and escapes), or null when the node has no name. */
  keyToken(line: number): string | null;
  /** Leaves only: the value as written in the body (a string with its quotes). */
  valueToken(line: number): string;
  /** Whether the line can be read now. */
  isLoaded(line: number): boolean;
  /** Asks for the lines not loaded yet; `subscribe`'s listeners hear when they are. */
  load(lines: readonly number[]): void;
  subscribe(listener: () => void): () => void;
}

const NO_UNSUBSCRIBE = () => {};

export class JsonLines implements TreeLines {
  /** The body the offsets point into. */
  readonly text: string;
  readonly count: number;
  /** A generous estimate of the widest line in px, so the tree can scroll sideways before every line was drawn. */
  readonly widestLinePx: number;
  private readonly pages: LinePages;

  constructor(text: string, pages: LinePages, widestLinePx: number) {
    this.text = text;
    this.pages = pages;
    this.count = pages.count;
    this.widestLinePx = widestLinePx;
  }

  kind(line: number): LineKind {
    return this.pages.tag(line) & KIND_MASK;
  }

  depth(line: number): number {
    return this.pages.tag(line) >>> KIND_BITS;
  }

  /** Offset of the opening quote of the line's key in `text`, or NO_KEY. */
  keyAt(line: number): number {
    return this.pages.key(line);
  }

  /** Leaves only: offset of the value in `text`. */
  valueAt(line: number): number {
    return this.pages.value(line);
  }

  /** Header lines only: how many members or elements the container has. */
  childCount(line: number): number {
    return this.pages.value(line);
  }

  /** The closing line of the container whose header is `header`; linear in the container's size. */
  closingLineOf(header: number): number {
    const depth = this.depth(header);
    let line = header + 1;
    while (line < this.count && this.pages.tag(line) >>> KIND_BITS !== depth) line++;
    return line;
  }

  /**
   * Whether the node that ends at `line` (a leaf or a closing line) is the last of its parent and
   * so takes no comma: what follows it is its parent's closing line, or nothing.
   */
  endsLastNode(line: number): boolean {
    const next = line + 1;
    return next >= this.count || isClosing(this.kind(next));
  }

  keyToken(line: number): string | null {
    const at = this.keyAt(line);
    return at === NO_KEY ? null : this.text.slice(at, jsonStringEnd(this.text, at));
  }

  valueToken(line: number): string {
    const at = this.valueAt(line);
    return this.text.slice(at, this.valueEnd(line, at));
  }

  isLoaded(): boolean {
    return true;
  }

  load(): void {}

  subscribe(): () => void {
    return NO_UNSUBSCRIBE;
  }

  private valueEnd(line: number, at: number): number {
    switch (this.kind(line)) {
      case STRING:
        return jsonStringEnd(this.text, at);
      case NUMBER:
        return jsonNumberEnd(this.text, at);
      case TRUE:
      case NULL:
        return at + 4;
      case FALSE:
        return at + 5;
      default:
        // {} or [], perhaps with white space inside.
        return this.text.indexOf(this.kind(line) === EMPTY_OBJECT ? "}" : "]", at) + 1;
    }
  }
}
