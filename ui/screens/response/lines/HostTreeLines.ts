// The tree lines of a body the host keeps (see core/responses/hostBody): fetched a page of lines
// at a time as the tree draws them, and only the last few hundred pages are held, so scrolling
// through millions of lines never gathers them all in the page.

import { treeLines, type BodyTree, type HostLine } from "../../../core";
import { NO_KEY, isClosing, type LineKind, type TreeLines } from "./JsonLines";

const PAGE_LINES = 512;
/** Pages held at most; the ones used longest ago go first. */
const MAX_PAGES = 256;

const KIND = 0;
const DEPTH = 1;
const KEY_AT = 2;
const KEY = 3;
const VALUE_AT = 4;
const VALUE = 5;
const CHILDREN = 6;
const CLOSING = 7;

type FetchLines = (first: number, count: number) => Promise<HostLine[]>;

let lastId = 0;

export class HostTreeLines implements TreeLines {
  /** Tells trees apart: the same key holds a new tree after each send. */
  readonly id = ++lastId;
  readonly count: number;
  readonly widestLinePx: number;
  private readonly pages = new Map<number, HostLine[]>();
  private readonly asked = new Set<number>();
  private readonly listeners = new Set<() => void>();
  private readonly fetchLines: FetchLines;
  /** Why lines can no longer be read, once they cannot. */
  failure: string | null = null;

  /** `fetchLines` reads lines from the host (a parameter for the tests). */
  constructor(key: string, tree: BodyTree, fetchLines: FetchLines = (first, count) => treeLines(key, first, count)) {
    this.count = tree.lines;
    this.widestLinePx = tree.widestLinePx;
    this.fetchLines = fetchLines;
  }

  isLoaded(line: number): boolean {
    return this.pages.has(Math.floor(line / PAGE_LINES));
  }

  load(lines: readonly number[]): void {
    for (const line of lines) {
      const page = Math.floor(line / PAGE_LINES);
      const held = this.pages.get(page);
      if (held) {
        // Used again: it goes to the end of the order in which pages are let go.
        this.pages.delete(page);
        this.pages.set(page, held);
      } else {
        this.ask(page);
      }
    }
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  kind(line: number): LineKind {
    return this.line(line)[KIND];
  }

  depth(line: number): number {
    return this.line(line)[DEPTH];
  }

  keyAt(line: number): number {
    return this.line(line)[KEY_AT] ?? NO_KEY;
  }

  valueAt(line: number): number {
    return this.line(line)[VALUE_AT] ?? 0;
  }

  childCount(line: number): number {
    return this.line(line)[CHILDREN];
  }

  closingLineOf(header: number): number {
    return this.line(header)[CLOSING];
  }

  endsLastNode(line: number): boolean {
    const next = line + 1;
    if (next >= this.count) return true;
    // A page is fetched with the line after it, so the next line is there even across pages.
    const page = this.pages.get(Math.floor(line / PAGE_LINES));
    const following = page?.[line - Math.floor(line / PAGE_LINES) * PAGE_LINES + 1];
    return following !== undefined && isClosing(following[KIND]);
  }

  keyToken(line: number): string | null {
    return this.line(line)[KEY];
  }

  valueToken(line: number): string {
    return this.line(line)[VALUE] ?? "";
  }

  private line(line: number): HostLine {
    const page = Math.floor(line / PAGE_LINES);
    const held = this.pages.get(page);
    if (!held) throw new Error(`tree line ${line} read before it was loaded`);
    return held[line - page * PAGE_LINES];
  }

  private ask(page: number): void {
    if (this.asked.has(page) || this.failure !== null) return;
    this.asked.add(page);
    const first = page * PAGE_LINES;
    const count = Math.min(PAGE_LINES + 1, this.count - first);
    this.fetchLines(first, count).then(
      (lines) => {
        this.asked.delete(page);
        this.pages.set(page, lines);
        while (this.pages.size > MAX_PAGES) this.pages.delete(this.pages.keys().next().value as number);
        for (const listener of [...this.listeners]) listener();
      },
      (error: unknown) => {
        // The host no longer keeps the body (released, or sent again): asking again cannot help.
        this.failure = typeof error === "string" ? error : String(error);
        for (const listener of [...this.listeners]) listener();
      },
    );
  }
}
