// A JSON response as a collapsible tree that stays quick at any size: the tree is the flat line
// list made from the body, and only the lines in and near the viewport are drawn, each one row of
// the same height (set by the font size), inside a spacer as tall as every visible line together (or as tall as the
// engine allows, see scrollMapping). Collapsing hides the container's line range; nothing is built
// per node.

import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { CollapsedRanges } from "./lines/CollapsedRanges";
import { isContainerHeader, type TreeLines } from "./lines/JsonLines";
import { DEFAULT_FONT_SIZE, useEditorLook } from "../shared/editorLook";
import { locateMatch, marksFor, type TreeSearch } from "./search/treeMarks";
import { TreeLine } from "./TreeLine";
import { TREE_PADDING_PX } from "./treeMetrics";
import { useRenderEndMark } from "./useRenderEndMark";
import { useVirtualScroll } from "./useVirtualScroll";

/** Lines drawn beyond each edge of the viewport, so a scroll shows drawn lines at once. */
const OVERSCAN_LINES = 20;

export function JsonTreeView({ lines, search = null }: { lines: TreeLines; search?: TreeSearch | null }) {
  const [collapsed, setCollapsed] = useState(CollapsedRanges.none);
  const scrollerRef = useRef<HTMLDivElement>(null);
  const windowRef = useRef<HTMLDivElement>(null);
  const [measuredWidth, setMeasuredWidth] = useState(0);
  const { fontSize, treeLineHeight: lineHeight } = useEditorLook();

  const visibleCount = collapsed.visibleCount(lines.count);
  const contentHeight = visibleCount * lineHeight + 2 * TREE_PADDING_PX;
  const { scrollHeight, scrollTop, contentTop, viewportHeight, onScroll, scrollToContent } = useVirtualScroll(
    scrollerRef,
    contentHeight,
  );
  const first = Math.max(0, Math.floor((contentTop - TREE_PADDING_PX) / lineHeight) - OVERSCAN_LINES);
  const end = Math.min(
    visibleCount,
    Math.ceil((contentTop + viewportHeight - TREE_PADDING_PX) / lineHeight) + OVERSCAN_LINES,
  );
  const shown = collapsed.fullLines(first, end - first, lines.count);
  // Lines the host works out arrive a while after they are asked for; each arrival draws again.
  const subscribe = useCallback((listener: () => void) => lines.subscribe(listener), [lines]);
  const loaded = useSyncExternalStore(subscribe, () => loadedCount(lines, shown));
  useRenderEndMark(loaded === shown.length);
  useEffect(() => lines.load(shown), [lines, shown]);

  const toggle = useCallback(
    (header: number) =>
      setCollapsed((current) =>
        current.isCollapsed(header) ? current.expand(header) : current.collapse(header, lines.closingLineOf(header)),
      ),
    [lines],
  );

  // The current match is shown: the collapsed container hiding it (at most one: collapsed ranges
  // never nest) is opened, and its line scrolled to the middle of the view.
  const query = search?.query ?? null;
  const currentOffset = search?.currentOffset ?? null;
  const currentLine = search?.currentLine ?? null;
  const currentLoaded = currentLine !== null && lines.isLoaded(currentLine);
  const baseMarks = useMemo(() => (query ? marksFor(query) : null), [query]);
  const current = useMemo(
    () => (query && currentOffset !== null ? locateMatch(lines, query, currentOffset, currentLine) : null),
    // currentLoaded: the host's line is read again once it has come.
    [lines, query, currentOffset, currentLine, currentLoaded],
  );
  const revealing = useRef<number | null>(null);
  const shownSideways = useRef(true);
  useLayoutEffect(() => {
    if (!current) return;
    revealing.current = current.line;
    setCollapsed((ranges) => ranges.reveal(current.line));
  }, [current]);
  useLayoutEffect(() => {
    const line = revealing.current;
    if (line === null || collapsed.reveal(line) !== collapsed) return;
    revealing.current = null;
    const top = TREE_PADDING_PX + collapsed.toVisible(line) * lineHeight;
    scrollToContent(top - (viewportHeight - lineHeight) / 2);
    shownSideways.current = false;
  });
  // A match far to the right on a long line is brought into view sideways once it is drawn.
  useLayoutEffect(() => {
    if (shownSideways.current) return;
    const mark = windowRef.current?.querySelector("mark[data-current-match]");
    if (!mark) return;
    shownSideways.current = true;
    mark.scrollIntoView?.({ block: "nearest", inline: "nearest" });
  });

  // The width is estimated while scanning; a drawn line that turns out wider (wide characters,
  // say) widens the tree. A line's content ends where its last piece ends.
  useLayoutEffect(() => {
    let drawn = 0;
    for (const row of windowRef.current?.children ?? []) {
      const last = row.lastElementChild?.lastElementChild;
      if (last instanceof HTMLElement) drawn = Math.max(drawn, last.offsetLeft + last.offsetWidth);
    }
    if (drawn > measuredWidth) setMeasuredWidth(drawn);
  });

  // The scan's estimate is for the default font; a larger one is wider in proportion.
  const estimated = lines.widestLinePx * Math.max(1, fontSize / DEFAULT_FONT_SIZE);
  const width = Math.max(estimated, measuredWidth) + 2 * TREE_PADDING_PX;

  return (
    <div
      ref={scrollerRef}
      onScroll={onScroll}
      aria-label="Response body"
      className="absolute inset-0 overflow-auto"
      style={{ fontSize }}
    >
      <div className="relative min-w-full" style={{ width, height: scrollHeight }}>
        <div
          ref={windowRef}
          className="absolute"
          style={{
            top: scrollTop + TREE_PADDING_PX + first * lineHeight - contentTop,
            left: TREE_PADDING_PX,
            right: TREE_PADDING_PX,
          }}
        >
          {shown.map((line) => {
            if (!lines.isLoaded(line)) return <div key={line} style={{ height: lineHeight }} />;
            const isHeader = isContainerHeader(lines.kind(line));
            const closing = isHeader ? collapsed.closingOf(line) : -1;
            const isCollapsed = closing >= 0;
            const isLast = isHeader ? !isCollapsed || lines.endsLastNode(closing) : lines.endsLastNode(line);
            return (
              <TreeLine
                key={line}
                lines={lines}
                line={line}
                isCollapsed={isCollapsed}
                isLast={isLast}
                height={lineHeight}
                onToggle={toggle}
                marks={
                  current?.line === line && current.part && baseMarks
                    ? { ...baseMarks, currentPart: current.part, currentOccurrence: current.occurrence }
                    : baseMarks
                }
              />
            );
          })}
        </div>
      </div>
    </div>
  );
}

/** How many of `shown` can be read now: a snapshot that changes as the host's lines come. */
function loadedCount(lines: TreeLines, shown: readonly number[]): number {
  let loaded = 0;
  for (const line of shown) if (lines.isLoaded(line)) loaded++;
  return loaded;
}
