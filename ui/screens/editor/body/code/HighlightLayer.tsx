// The coloured copy of the text that lies under the transparent text area. It takes no pointer
// input, cannot be selected and never scrolls itself: it is moved by the text area's scroll
// offsets, and only the lines (and, on very long lines, the columns) near the view are drawn, so
// its cost does not grow with the size of the text.
//
// `data-text-length` names the length of the text the layer last drew; a benchmark waits for it
// to change after a key press, then for the next frame.

import { lineCount, type HighlightSnapshot } from "../highlight/highlightSnapshot";
import { HighlightLine } from "./HighlightLine";
import type { EditorLook } from "../../../shared/editorLook";
import { PADDING, visibleColumns, visibleLines, type Viewport } from "./layerWindow";
import { drawnLine } from "./lineSegments";

interface HighlightLayerProps {
  snapshot: HighlightSnapshot;
  viewport: Viewport;
  /** Advance of one monospace character in px, or 0 while unknown. */
  charWidth: number;
  /** The text area's font size and line height, which the layer must share to stay under it. */
  look: Pick<EditorLook, "fontSize" | "lineHeight">;
}

export function HighlightLayer({ snapshot, viewport, charWidth, look }: HighlightLayerProps) {
  const { fontSize, lineHeight } = look;
  const lines = visibleLines(viewport, lineCount(snapshot), lineHeight);
  const columns = charWidth > 0 ? visibleColumns(viewport, charWidth) : null;
  const rows = [];
  for (let line = lines.from; line < lines.to; line += 1) {
    const drawn = drawnLine(snapshot, line, columns);
    rows.push(<HighlightLine key={line} line={drawn} indent={drawn.skippedColumns * charWidth} height={lineHeight} />);
  }
  const x = PADDING - viewport.left;
  const y = PADDING + lines.from * lineHeight - viewport.top;
  return (
    <div
      aria-hidden="true"
      data-testid="json-highlight-layer"
      data-text-length={snapshot.text.length}
      className="pointer-events-none absolute inset-0 overflow-hidden font-[monospace] text-gray-800 select-none dark:text-gray-200"
      style={{ fontSize, lineHeight: `${lineHeight}px` }}
    >
      <div data-testid="json-highlight-lines" style={{ transform: `translate(${x}px, ${y}px)` }}>
        {rows}
      </div>
    </div>
  );
}
