// Turns a body into JsonLines in resumable steps, validating it exactly as JSON.parse would. It
// keeps its own stack instead of recursing, so it can stop anywhere (to let the window handle
// input) and nesting depth is bounded by memory only.
//
// The lines come out in the order of the object a JSON.parse of the body would yield: array-index
// keys first in numeric order, then the other keys in order of first appearance, and a repeated
// key once, where it first appeared, with its last value. Objects that need any of that (rare in
// practice) are rearranged when they close; all others are written once, in body order.

import { CHAR_WIDTH_ESTIMATE_PX, INDENT_PX, LEAF_GAP_PX, MAX_SHOWN_STRING_CHARS, TOGGLE_PX } from "../treeMetrics";
import {
  ARRAY,
  CLOSE_ARRAY,
  CLOSE_OBJECT,
  EMPTY_ARRAY,
  EMPTY_OBJECT,
  FALSE,
  JsonLines,
  NO_KEY,
  NULL,
  NUMBER,
  OBJECT,
  STRING,
  TRUE,
  packTag,
  type LineKind,
} from "./JsonLines";
import { decodeString, hashKey, isArrayIndexKey, jsonNumberEnd, jsonStringEnd } from "../../../core";
import { FIELDS, LinePages } from "./LinePages";

export type ScanProgress = "paused" | "done" | "invalid";

const EXPECT_VALUE = 0;
const AFTER_VALUE = 1;
const EXPECT_MEMBER = 2;

/** How many characters are scanned between two looks at the clock. */
const CHECK_INTERVAL = 1 << 15;

/** Room for the "Array(n)" summary, brackets and comma on a collapsed header. */
const SUMMARY_CHARS = 16;

const SMALL_OBJECT = 24;

export class JsonLineScanner {
  private readonly text: string;
  private pos = 0;
  private state = EXPECT_VALUE;
  private outcome: ScanProgress = "paused";

  private readonly store = new LinePages();
  private widestPx = 0;

  // The key just read, waiting for its value.
  private pendingKey = NO_KEY;
  private pendingKeyChars = 0;
  private pendingKeyHash = 0;
  private pendingKeyIsIndex = false;

  // Open containers, innermost last; `depth` of them are open.
  private depth = 0;
  private readonly frameHeader: number[] = [];
  private readonly frameIsArray: boolean[] = [];
  private readonly frameChildren: number[] = [];
  private readonly frameMemberBase: number[] = [];
  private readonly frameHasIndexKey: boolean[] = [];

  // Members of the open objects: key hash and the line where the member's value starts.
  private memberTop = 0;
  private readonly memberHash: number[] = [];
  private readonly memberLine: number[] = [];

  constructor(text: string) {
    this.text = text;
  }

  /** Scans on until the end, an error, or `shouldYield` says to stop for now. */
  run(shouldYield: () => boolean): ScanProgress {
    if (this.outcome !== "paused") return this.outcome;
    const text = this.text;
    const length = text.length;
    let pos = this.pos;
    let checkAt = pos + CHECK_INTERVAL;
    for (;;) {
      if (pos >= checkAt) {
        if (shouldYield()) {
          this.pos = pos;
          return "paused";
        }
        checkAt = pos + CHECK_INTERVAL;
      }
      let c = text.charCodeAt(pos);
      while (c === 32 || c === 10 || c === 13 || c === 9) c = text.charCodeAt(++pos);

      if (this.state === EXPECT_VALUE) {
        pos = this.readValue(pos, c);
      } else if (this.state === AFTER_VALUE) {
        if (this.depth === 0) {
          this.outcome = pos === length ? "done" : "invalid";
          return this.outcome;
        }
        const isArray = this.frameIsArray[this.depth - 1];
        if (c === 44) {
          pos++;
          this.state = isArray ? EXPECT_VALUE : EXPECT_MEMBER;
        } else if (c === (isArray ? 93 : 125)) {
          pos++;
          this.closeContainer();
        } else {
          pos = -1;
        }
      } else {
        pos = this.readKey(pos, c);
      }
      if (pos < 0) {
        this.outcome = "invalid";
        return this.outcome;
      }
    }
  }

  /** The finished lines; only after `run` said "done". */
  lines(): JsonLines {
    if (this.outcome !== "done") throw new Error("The body has not been scanned to its end");
    return new JsonLines(this.text, this.store, Math.ceil(this.widestPx));
  }

  private readValue(pos: number, c: number): number {
    const text = this.text;
    switch (c) {
      case 123: // {
      case 91: {
        // [
        const isArray = c === 91;
        let next = pos + 1;
        let n = text.charCodeAt(next);
        while (n === 32 || n === 10 || n === 13 || n === 9) n = text.charCodeAt(++next);
        if (n === (isArray ? 93 : 125)) {
          this.addLeaf(isArray ? EMPTY_ARRAY : EMPTY_OBJECT, pos, 2);
          return next + 1;
        }
        this.openContainer(isArray);
        return next;
      }
      case 34: {
        const end = jsonStringEnd(text, pos);
        if (end < 0) return -1;
        this.addLeaf(STRING, pos, Math.min(end - pos, MAX_SHOWN_STRING_CHARS + 3));
        return end;
      }
      case 116:
        return this.readLiteral(pos, "true", TRUE);
      case 102:
        return this.readLiteral(pos, "false", FALSE);
      case 110:
        return this.readLiteral(pos, "null", NULL);
      default: {
        if (c !== 45 && !(c >= 48 && c <= 57)) return -1;
        const end = jsonNumberEnd(text, pos);
        if (end < 0) return -1;
        this.addLeaf(NUMBER, pos, end - pos);
        return end;
      }
    }
  }

  private readLiteral(pos: number, word: string, kind: LineKind): number {
    if (!this.text.startsWith(word, pos)) return -1;
    this.addLeaf(kind, pos, word.length);
    return pos + word.length;
  }

  private readKey(pos: number, c: number): number {
    if (c !== 34) return -1;
    const text = this.text;
    const end = jsonStringEnd(text, pos);
    if (end < 0) return -1;
    let hash = 0x811c9dc5;
    let digitsOnly = true;
    let escaped = false;
    for (let at = pos + 1; at < end - 1; at++) {
      const k = text.charCodeAt(at);
      if (k === 92) {
        escaped = true;
        break;
      }
      if (k < 48 || k > 57) digitsOnly = false;
      hash = Math.imul(hash ^ k, 0x01000193);
    }
    if (escaped) {
      // Escapes can spell the same key in other ways; compare decoded keys.
      const key = decodeString(text, pos);
      this.pendingKeyHash = hashKey(key);
      this.pendingKeyIsIndex = isArrayIndexKey(key);
    } else {
      this.pendingKeyHash = hash;
      this.pendingKeyIsIndex = digitsOnly && isArrayIndexKey(text.slice(pos + 1, end - 1));
    }
    this.pendingKey = pos;
    this.pendingKeyChars = end - pos;

    let colon = end;
    let k = text.charCodeAt(colon);
    while (k === 32 || k === 10 || k === 13 || k === 9) k = text.charCodeAt(++colon);
    if (k !== 58) return -1;
    this.state = EXPECT_VALUE;
    return colon + 1;
  }

  /** Adds the line of the value now read and counts it as a child of the open container. */
  private addLine(kind: LineKind, value: number): number {
    if (this.depth > 0) {
      const parent = this.depth - 1;
      this.frameChildren[parent]++;
      if (!this.frameIsArray[parent]) {
        const member = this.memberTop++;
        this.memberHash[member] = this.pendingKeyHash;
        this.memberLine[member] = this.store.count;
        if (this.pendingKeyIsIndex) this.frameHasIndexKey[parent] = true;
      }
    }
    const line = this.push(kind, this.pendingKey, value);
    this.pendingKey = NO_KEY;
    return line;
  }

  private addLeaf(kind: LineKind, valueAt: number, valueChars: number): void {
    const keyChars = this.pendingKey === NO_KEY ? 0 : this.pendingKeyChars + 2;
    this.addLine(kind, valueAt);
    this.noteWidth(LEAF_GAP_PX, keyChars + valueChars + 1);
    this.state = AFTER_VALUE;
  }

  private openContainer(isArray: boolean): void {
    const keyChars = this.pendingKey === NO_KEY ? 0 : this.pendingKeyChars + 2;
    const header = this.addLine(isArray ? ARRAY : OBJECT, 0);
    this.noteWidth(TOGGLE_PX, keyChars + SUMMARY_CHARS);
    const frame = this.depth++;
    this.frameHeader[frame] = header;
    this.frameIsArray[frame] = isArray;
    this.frameChildren[frame] = 0;
    this.frameMemberBase[frame] = this.memberTop;
    this.frameHasIndexKey[frame] = false;
    this.state = isArray ? EXPECT_VALUE : EXPECT_MEMBER;
  }

  private closeContainer(): void {
    const frame = --this.depth;
    const isArray = this.frameIsArray[frame];
    const header = this.frameHeader[frame];
    let children = this.frameChildren[frame];
    if (!isArray) {
      const base = this.frameMemberBase[frame];
      if (children > 1 && (this.frameHasIndexKey[frame] || this.hasRepeatedHash(base, children))) {
        children = this.reorderMembers(header, base, children);
      }
      this.memberTop = base;
    }
    this.store.setValue(header, children);
    this.push(isArray ? CLOSE_ARRAY : CLOSE_OBJECT, NO_KEY, 0);
    this.state = AFTER_VALUE;
  }

  private hasRepeatedHash(base: number, members: number): boolean {
    const hashes = this.memberHash;
    const end = base + members;
    if (members <= SMALL_OBJECT) {
      for (let i = base; i < end; i++) for (let j = i + 1; j < end; j++) if (hashes[i] === hashes[j]) return true;
      return false;
    }
    const seen = new Set<number>();
    for (let i = base; i < end; i++) {
      if (seen.has(hashes[i])) return true;
      seen.add(hashes[i]);
    }
    return false;
  }

  /**
   * Puts the members of the object being closed in the order JSON.parse's object has them, and
   * drops the earlier values of repeated keys. Returns the number of members left.
   */
  private reorderMembers(header: number, base: number, members: number): number {
    const slotOf = new Map<string, number>();
    const slotKeys: string[] = [];
    const slotMember: number[] = [];
    for (let i = 0; i < members; i++) {
      const key = decodeString(this.text, this.store.key(this.memberLine[base + i]));
      const slot = slotOf.get(key);
      if (slot === undefined) {
        slotOf.set(key, slotKeys.length);
        slotKeys.push(key);
        slotMember.push(i);
      } else {
        slotMember[slot] = i;
      }
    }
    const indexSlots: number[] = [];
    const otherSlots: number[] = [];
    slotKeys.forEach((key, slot) => (isArrayIndexKey(key) ? indexSlots : otherSlots).push(slot));
    indexSlots.sort((a, b) => Number(slotKeys[a]) - Number(slotKeys[b]));

    const first = header + 1;
    const end = this.store.count;
    const moved = this.store.copyOut(first, end);
    let to = first;
    for (const slot of [...indexSlots, ...otherSlots]) {
      const member = slotMember[slot];
      const from = this.memberLine[base + member] - first;
      const until = (member + 1 < members ? this.memberLine[base + member + 1] : end) - first;
      this.store.copyIn(to, moved.subarray(from * FIELDS, until * FIELDS));
      to += until - from;
    }
    this.store.truncate(to);
    return slotKeys.length;
  }

  private push(kind: LineKind, key: number, value: number): number {
    return this.store.push(packTag(kind, this.depth), key, value);
  }

  private noteWidth(leadPx: number, chars: number): void {
    const px = this.depth * INDENT_PX + leadPx + chars * CHAR_WIDTH_ESTIMATE_PX;
    if (px > this.widestPx) this.widestPx = px;
  }
}
