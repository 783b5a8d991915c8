// Which lines, and on very long lines which columns, the coloured layer draws. The layer mirrors
// the text area's scroll offsets, lines never wrap and every line is as high as the font size
// makes it (20 px at the default 14 px), so the part of the text in view follows from the offsets
// alone. The window is widened and snapped to whole blocks
// so that small scrolls and ordinary typing leave it unchanged.

/** The line height at the default font size. */
export const LINE_HEIGHT = 20;
export const PADDING = 8;

/** Lines longer than this are cut to the columns near the view when their width is known. */
export const LONG_LINE = 1024;

const LINE_BLOCK = 32;
const COLUMN_BLOCK = 256;

// Before the text area has been measured (or where nothing is laid out), assume a generous view.
const FALLBACK_HEIGHT = 1200;
const FALLBACK_WIDTH = 2400;

export interface Viewport {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface Range {
  from: number;
  to: number;
}

function blockRange(first: number, last: number, block: number, limit: number): Range {
  const from = Math.max(0, (Math.floor(first / block) - 1) * block);
  const to = Math.min(limit, (Math.floor(last / block) + 2) * block);
  return { from, to: Math.max(from, to) };
}

export function visibleLines(viewport: Viewport, lineCount: number, lineHeight = LINE_HEIGHT): Range {
  const height = viewport.height > 0 ? viewport.height : FALLBACK_HEIGHT;
  const first = Math.floor(Math.max(0, viewport.top - PADDING) / lineHeight);
  const last = Math.floor(Math.max(0, viewport.top + height - PADDING) / lineHeight);
  return blockRange(first, last, LINE_BLOCK, lineCount);
}

/** Columns to draw of a long line whose characters are all `charWidth` wide. */
export function visibleColumns(viewport: Viewport, charWidth: number): Range {
  const width = viewport.width > 0 ? viewport.width : FALLBACK_WIDTH;
  const first = Math.floor(Math.max(0, viewport.left - PADDING) / charWidth);
  const last = Math.ceil(Math.max(0, viewport.left + width - PADDING) / charWidth);
  return blockRange(first, last, COLUMN_BLOCK, Number.MAX_SAFE_INTEGER);
}
