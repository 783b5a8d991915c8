// Which containers of a tree are collapsed, as the line ranges they hide, and the mapping between
// the lines on screen ("visible" numbering) and the full line list. Collapsing a container drops
// every collapsed range inside it, so that expanding it again shows all its descendants
// expanded; the ranges therefore never nest, and stay sorted by header.
//
// Instances are immutable: each change returns a new one, which is what the view keeps as state.

export interface CollapsedRange {
  /** The container's header line, which stays visible and shows the summary. */
  header: number;
  /** Its closing line, the last one hidden. */
  closing: number;
}

export class CollapsedRanges {
  static readonly none = new CollapsedRanges([]);

  private readonly ranges: readonly CollapsedRange[];
  /** hiddenBefore[i]: lines hidden by the ranges before ranges[i]. */
  private readonly hiddenBefore: readonly number[];
  readonly hiddenCount: number;

  private constructor(ranges: readonly CollapsedRange[]) {
    this.ranges = ranges;
    const hiddenBefore: number[] = [];
    let hidden = 0;
    for (const range of ranges) {
      hiddenBefore.push(hidden);
      hidden += range.closing - range.header;
    }
    this.hiddenBefore = hiddenBefore;
    this.hiddenCount = hidden;
  }

  private find(header: number): number {
    let low = 0;
    let high = this.ranges.length - 1;
    while (low <= high) {
      const mid = (low + high) >> 1;
      const at = this.ranges[mid].header;
      if (at === header) return mid;
      if (at < header) low = mid + 1;
      else high = mid - 1;
    }
    return -1;
  }

  isCollapsed(header: number): boolean {
    return this.find(header) >= 0;
  }

  /** The closing line of a collapsed container, or -1 when it is not collapsed. */
  closingOf(header: number): number {
    const at = this.find(header);
    return at < 0 ? -1 : this.ranges[at].closing;
  }

  collapse(header: number, closing: number): CollapsedRanges {
    if (this.isCollapsed(header)) return this;
    const kept = this.ranges.filter((range) => range.header < header || range.header > closing);
    kept.push({ header, closing });
    kept.sort((a, b) => a.header - b.header);
    return new CollapsedRanges(kept);
  }

  expand(header: number): CollapsedRanges {
    if (!this.isCollapsed(header)) return this;
    return new CollapsedRanges(this.ranges.filter((range) => range.header !== header));
  }

  /** The ranges with `line` shown: the one collapsed container that hides it, if any, expanded. */
  reveal(line: number): CollapsedRanges {
    const kept = this.ranges.filter((range) => line <= range.header || line > range.closing);
    return kept.length === this.ranges.length ? this : new CollapsedRanges(kept);
  }

  /** Where the shown line `full` stands among the visible ones. */
  toVisible(full: number): number {
    let hidden = 0;
    for (const range of this.ranges) {
      if (range.closing >= full) break;
      hidden += range.closing - range.header;
    }
    return full - hidden;
  }

  visibleCount(total: number): number {
    return total - this.hiddenCount;
  }

  /** The full line index of the line shown at `visible`. */
  toFull(visible: number): number {
    // The last range whose header comes before the wanted line hides its lines before it.
    let low = 0;
    let high = this.ranges.length - 1;
    let before = -1;
    while (low <= high) {
      const mid = (low + high) >> 1;
      const range = this.ranges[mid];
      if (range.header - this.hiddenBefore[mid] < visible) {
        before = mid;
        low = mid + 1;
      } else {
        high = mid - 1;
      }
    }
    if (before < 0) return visible;
    const range = this.ranges[before];
    return visible + this.hiddenBefore[before] + (range.closing - range.header);
  }

  /** The full indices of `length` visible lines from `visible` on (fewer at the end). */
  fullLines(visible: number, length: number, total: number): number[] {
    const lines: number[] = [];
    let line = this.toFull(visible);
    while (lines.length < length && line < total) {
      lines.push(line);
      const closing = this.closingOf(line);
      line = closing >= 0 ? closing + 1 : line + 1;
    }
    return lines;
  }
}
