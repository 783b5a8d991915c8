// One line of the coloured layer. Tokens become spans whose children are plain strings, so every
// character, markup characters included, reaches the page as text.

import { memo } from "react";
import { TOKEN_CLASSES } from "../highlight/tokenStyles";
import type { DrawnLine } from "./lineSegments";

interface HighlightLineProps {
  line: DrawnLine;
  /** Left offset of a long line's drawn stretch, in px. */
  indent: number;
  /** The line's height in px, the text area's line height. */
  height: number;
}

function HighlightLineView({ line, indent, height }: HighlightLineProps) {
  return (
    <div className="whitespace-pre" style={indent > 0 ? { height, paddingLeft: indent } : { height }}>
      {line.segments.map((segment, index) =>
        segment.kind === null ? (
          <span key={index}>{segment.text}</span>
        ) : (
          <span key={index} className={TOKEN_CLASSES[segment.kind]}>
            {segment.text}
          </span>
        ),
      )}
    </div>
  );
}

// Typing changes one line; the others keep their shape and text and are not drawn again.
export const HighlightLine = memo(
  HighlightLineView,
  (before, after) =>
    before.indent === after.indent &&
    before.height === after.height &&
    before.line.shape === after.line.shape &&
    before.line.text === after.line.text,
);
