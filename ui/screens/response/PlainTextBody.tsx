import { useMemo } from "react";
import { useRenderEndMark } from "./useRenderEndMark";

/** Above this a body is laid out in chunks that the engine may skip while they are off screen. */
const CHUNK_CHARS = 64 * 1024;
const ROW_HEIGHT_PX = 20;
/** A rough count of characters per wrapped row, only to size chunks not yet laid out. */
const CHARS_PER_ROW_ESTIMATE = 120;

interface Chunk {
  text: string;
  estimatedPx: number;
}

/**
 * Splits a long text at line breaks near every CHUNK_CHARS characters; a single line longer than
 * that is cut where it must be (never inside a surrogate pair) and so shows a break there.
 */
export function splitIntoChunks(text: string): Chunk[] {
  const chunks: Chunk[] = [];
  let start = 0;
  while (start < text.length) {
    let end = Math.min(text.length, start + CHUNK_CHARS);
    if (end < text.length) {
      const lineEnd = text.lastIndexOf("\n", end - 1);
      if (lineEnd >= start + CHUNK_CHARS / 2) end = lineEnd + 1;
      else if ((text.charCodeAt(end - 1) & 0xfc00) === 0xd800) end--;
    }
    const piece = text.slice(start, end);
    let rows = 1;
    for (let at = piece.indexOf("\n"); at >= 0; at = piece.indexOf("\n", at + 1)) rows++;
    rows = Math.max(rows, Math.ceil(piece.length / CHARS_PER_ROW_ESTIMATE));
    chunks.push({ text: piece, estimatedPx: rows * ROW_HEIGHT_PX });
    start = end;
  }
  return chunks;
}

/** A body that is not JSON, as preformatted text: breaks and spaces kept, long lines wrapped. */
export function PlainTextBody({ text }: { text: string }) {
  const chunks = useMemo(() => (text.length > CHUNK_CHARS ? splitIntoChunks(text) : null), [text]);
  useRenderEndMark();
  return (
    <div className="absolute inset-0 overflow-auto">
      <pre className="p-4 font-mono text-sm whitespace-pre-wrap wrap-anywhere text-gray-800 dark:text-gray-200">
        {chunks === null
          ? text
          : chunks.map((chunk, index) => (
              <div key={index} style={{ contentVisibility: "auto", containIntrinsicSize: `auto ${chunk.estimatedPx}px` }}>
                {chunk.text}
              </div>
            ))}
      </pre>
    </div>
  );
}
