// Growable typed arrays of tokens (start, end, kind) and of failed quotes (position, last index
// read). A 1 MB body holds some hundred thousand tokens; typed arrays keep them compact and make
// copying the unchanged runs of an edit cheap.

export class IntBuffer {
  data: Int32Array;
  length = 0;

  constructor(capacity = 64) {
    this.data = new Int32Array(Math.max(capacity, 16));
  }

  reserve(extra: number): void {
    const needed = this.length + extra;
    if (needed <= this.data.length) return;
    const grown = new Int32Array(Math.max(needed, this.data.length * 2));
    grown.set(this.data.subarray(0, this.length));
    this.data = grown;
  }

  push(value: number): void {
    if (this.length === this.data.length) this.reserve(1);
    this.data[this.length++] = value;
  }

  /** Appends `source[from, to)`, each value moved by `shift`. */
  appendShifted(source: Int32Array, from: number, to: number, shift: number): void {
    if (to <= from) return;
    this.reserve(to - from);
    const start = this.length;
    this.data.set(source.subarray(from, to), start);
    if (shift !== 0) for (let i = start; i < start + (to - from); i += 1) this.data[i] += shift;
    this.length += to - from;
  }
}

export class TokenBuffer {
  readonly starts: IntBuffer;
  readonly ends: IntBuffer;
  kinds: Uint8Array;

  constructor(capacity = 64) {
    this.starts = new IntBuffer(capacity);
    this.ends = new IntBuffer(capacity);
    this.kinds = new Uint8Array(this.starts.data.length);
  }

  get length(): number {
    return this.starts.length;
  }

  private growKinds(): void {
    if (this.kinds.length >= this.starts.data.length) return;
    const grown = new Uint8Array(this.starts.data.length);
    grown.set(this.kinds.subarray(0, this.length));
    this.kinds = grown;
  }

  push(kind: number, start: number, end: number): void {
    const at = this.length;
    this.starts.push(start);
    this.ends.push(end);
    this.growKinds();
    this.kinds[at] = kind;
  }

  appendShifted(source: TokenList, from: number, to: number, shift: number): void {
    if (to <= from) return;
    const at = this.length;
    this.starts.appendShifted(source.starts, from, to, shift);
    this.ends.appendShifted(source.ends, from, to, shift);
    this.growKinds();
    this.kinds.set(source.kinds.subarray(from, to), at);
  }

  list(): TokenList {
    return { count: this.length, starts: this.starts.data, ends: this.ends.data, kinds: this.kinds };
  }
}

/** Tokens in text order; entries at and after `count` are spare capacity. */
export interface TokenList {
  readonly count: number;
  readonly starts: Int32Array;
  readonly ends: Int32Array;
  readonly kinds: Uint8Array;
}
