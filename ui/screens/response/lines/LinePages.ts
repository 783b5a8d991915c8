// Storage for tree lines: three 32-bit numbers a line, kept in fixed-size pages so that a body of
// millions of lines grows without ever copying what is already stored, and wastes at most one
// partly filled page.

const PAGE_BITS = 16;
const PAGE_LINES = 1 << PAGE_BITS;
const PAGE_MASK = PAGE_LINES - 1;
/** Fields of a line: tag (depth and kind), key offset, value offset or child count. */
export const FIELDS = 3;

export class LinePages {
  private readonly pages: Uint32Array[] = [];
  count = 0;

  push(tag: number, key: number, value: number): number {
    const line = this.count++;
    const slot = line & PAGE_MASK;
    if (slot === 0 && this.pages.length <= line >>> PAGE_BITS) this.pages.push(new Uint32Array(PAGE_LINES * FIELDS));
    const page = this.pages[line >>> PAGE_BITS];
    page[slot * FIELDS] = tag;
    page[slot * FIELDS + 1] = key;
    page[slot * FIELDS + 2] = value;
    return line;
  }

  tag(line: number): number {
    return this.pages[line >>> PAGE_BITS][(line & PAGE_MASK) * FIELDS];
  }

  key(line: number): number {
    return this.pages[line >>> PAGE_BITS][(line & PAGE_MASK) * FIELDS + 1];
  }

  value(line: number): number {
    return this.pages[line >>> PAGE_BITS][(line & PAGE_MASK) * FIELDS + 2];
  }

  setValue(line: number, value: number): void {
    this.pages[line >>> PAGE_BITS][(line & PAGE_MASK) * FIELDS + 2] = value;
  }

  /** The lines first..end-1, FIELDS numbers each. */
  copyOut(first: number, end: number): Uint32Array {
    const out = new Uint32Array((end - first) * FIELDS);
    for (let line = first; line < end; line++) {
      const page = this.pages[line >>> PAGE_BITS];
      const from = (line & PAGE_MASK) * FIELDS;
      const to = (line - first) * FIELDS;
      out[to] = page[from];
      out[to + 1] = page[from + 1];
      out[to + 2] = page[from + 2];
    }
    return out;
  }

  /** Overwrites lines from `at` on with `data` (FIELDS numbers a line). */
  copyIn(at: number, data: Uint32Array): void {
    for (let index = 0; index < data.length; index += FIELDS) {
      const line = at + index / FIELDS;
      const page = this.pages[line >>> PAGE_BITS];
      const to = (line & PAGE_MASK) * FIELDS;
      page[to] = data[index];
      page[to + 1] = data[index + 1];
      page[to + 2] = data[index + 2];
    }
  }

  /** Forgets the lines from `count` on; pages past the new end are let go. */
  truncate(count: number): void {
    this.count = count;
    this.pages.length = Math.ceil(count / PAGE_LINES);
  }
}
