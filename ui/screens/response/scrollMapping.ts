// Scrolling through more content than an element can be tall. The engine lays out nothing taller
// than about 33 million px, and a tree of a 100 MB body has millions of 24 px lines, so past a cap
// the scroll area is shorter than the content and scroll positions are mapped onto it:
// - a step of at most a viewport (wheel, arrow keys, Page Down) moves the content by the same
//   number of pixels, so reading line by line feels like any other scroll area;
// - a longer jump (dragging the scroll bar, clicking its track) lands proportionally, so the bar's
//   position says where in the content one is;
// - the very top and bottom of the scroll area show the first and last line.

/** Tallest scroll area the tree makes; well below the engine's limit. */
export const MAX_SCROLL_HEIGHT_PX = 16_000_000;

export interface ScrollMapping {
  /** Height given to the scroll area's content. */
  scrollHeight: number;
  /** Content position shown at the top of the viewport. */
  contentTop: number;
  /** The scroll area's scrollTop this mapping was made for. */
  scrollTop: number;
}

export function scrollAreaHeight(contentHeight: number): number {
  return Math.min(contentHeight, MAX_SCROLL_HEIGHT_PX);
}

/** Where the content stands after the scroll area moved from `previous.scrollTop` to `scrollTop`. */
export function mapScroll(
  previous: ScrollMapping,
  scrollTop: number,
  viewportHeight: number,
  contentHeight: number,
): ScrollMapping {
  const scrollHeight = scrollAreaHeight(contentHeight);
  if (scrollHeight === contentHeight) return { scrollHeight, contentTop: scrollTop, scrollTop };

  const maxScrollTop = Math.max(0, scrollHeight - viewportHeight);
  const maxContentTop = Math.max(0, contentHeight - viewportHeight);
  let contentTop: number;
  if (scrollTop <= 0) contentTop = 0;
  else if (scrollTop >= maxScrollTop - 1) contentTop = maxContentTop;
  else if (Math.abs(scrollTop - previous.scrollTop) <= viewportHeight)
    contentTop = previous.contentTop + (scrollTop - previous.scrollTop);
  else contentTop = (scrollTop / maxScrollTop) * maxContentTop;
  return { scrollHeight, contentTop: Math.min(maxContentTop, Math.max(0, contentTop)), scrollTop };
}
