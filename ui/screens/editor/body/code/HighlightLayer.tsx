// The coloured copy of the text that lies under the transparent text area. It takes no pointer
// input, cannot be selected and never scrolls itself: it is moved by the text area's scroll
// offsets, and only the lines (and, on very long lines, the columns) near the view are drawn, so
// its cost does not grow with the size of the text.
//
// `data-text-length` names the length of the text the layer last drew; a benchmark waits for it
// to change after a key press, then for the next frame.

import { lineCount, type HighlightSnapshot } from "../highlight/highlightSnapshot";
import { HighlightLine } from "./HighlightLine";
import { LINE_HEIGHT, PADDING, visibleColumns, visibleLines, type Viewport } from "./layerWindow";
import { drawnLine } from "./lineSegments";

interface HighlightLayerProps {
  snapshot: HighlightSnapshot;
  viewport: Viewport;
  /** Advance of one monospace character in px, or 0 while unknown. */
  charWidth: number;
}

export function HighlightLayer({ snapshot, viewport, charWidth }: HighlightLayerProps) {
  const lines = visibleLines(viewport, lineCount(snapshot));
  const columns = charWidth > 0 ? visibleColumns(viewport, charWidth) : null;
  const rows = [];
  for (let line = lines.from; line < lines.to; line += 1) {
    const drawn = drawnLine(snapshot, line, columns);
    rows.push(<HighlightLine key={line} line={drawn} indent={drawn.skippedColumns * charWidth} />);
  }
  const x = PADDING - viewport.left;
  const y = PADDING + lines.from * LINE_HEIGHT - viewport.top;
  return (
    <div
      aria-hidden="true"
      data-testid="json-highlight-layer"
      data-text-length={snapshot.text.length}
      className="pointer-events-none absolute inset-0 overflow-hidden font-[monospace] text-[14px] leading-[20px] text-gray-800 select-none dark:text-gray-200"
    >
      <div data-testid="json-highlight-lines" style={{ transform: `translate(${x}px, ${y}px)` }}>
        {rows}
      </div>
    </div>
  );
}
