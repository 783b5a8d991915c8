import { memo, useEffect, useMemo, useState } from "react";
import { inNextTask } from "./lines/timeSlices";
import { useRenderEndMark } from "./useRenderEndMark";

/** Above this a body is laid out in chunks that the engine may skip while they are off screen. */
const CHUNK_CHARS = 64 * 1024;
/** Chunks added to the page per task, so a very long text never holds the window up for long. */
const CHUNKS_PER_GROUP = 32;
const ROW_HEIGHT_PX = 20;
/** A rough count of characters per wrapped row, only to size chunks not yet laid out. */
const CHARS_PER_ROW_ESTIMATE = 120;

/**
 * Splits a long text at line breaks near every CHUNK_CHARS characters; a single line longer than
 * that is cut where it must be (never inside a surrogate pair) and so shows a break there.
 */
function splitIntoChunks(text: string): string[] {
  const chunks: string[] = [];
  let start = 0;
  while (start < text.length) {
    let end = Math.min(text.length, start + CHUNK_CHARS);
    if (end < text.length) {
      // Only the chunk's second half is searched: an unbounded lastIndexOf would run back to the
      // start of a text without line breaks for every chunk, quadratic in its length.
      const searchFrom = start + CHUNK_CHARS / 2;
      const lineEnd = text.slice(searchFrom, end).lastIndexOf("\n");
      if (lineEnd >= 0) end = searchFrom + lineEnd + 1;
      else if ((text.charCodeAt(end - 1) & 0xfc00) === 0xd800) end--;
    }
    chunks.push(text.slice(start, end));
    start = end;
  }
  return chunks;
}

/** The height a chunk will roughly take, until the engine has laid it out once and knows. */
function estimatedHeightPx(chunk: string): number {
  let rows = 1;
  for (let at = chunk.indexOf("\n"); at >= 0; at = chunk.indexOf("\n", at + 1)) rows++;
  return Math.max(rows, Math.ceil(chunk.length / CHARS_PER_ROW_ESTIMATE)) * ROW_HEIGHT_PX;
}

const ChunkGroup = memo(function ChunkGroup({ chunks }: { chunks: string[] }) {
  return chunks.map((chunk, index) => (
    <div key={index} style={{ contentVisibility: "auto", containIntrinsicSize: `auto ${estimatedHeightPx(chunk)}px` }}>
      {chunk}
    </div>
  ));
});

/**
 * A body that is not JSON, as preformatted text: breaks and spaces kept, long lines wrapped and
 * broken anywhere. A long body is added a group of chunks per task, from the top.
 */
export function PlainTextBody({ text }: { text: string }) {
  const groups = useMemo(() => {
    if (text.length <= CHUNK_CHARS) return null;
    const chunks = splitIntoChunks(text);
    const grouped: string[][] = [];
    for (let at = 0; at < chunks.length; at += CHUNKS_PER_GROUP) grouped.push(chunks.slice(at, at + CHUNKS_PER_GROUP));
    return grouped;
  }, [text]);
  const [shownGroups, setShownGroups] = useState(1);
  const totalGroups = groups?.length ?? 1;

  useEffect(() => {
    if (shownGroups >= totalGroups) return;
    return inNextTask(() => setShownGroups((shown) => shown + 1));
  }, [shownGroups, totalGroups]);
  useRenderEndMark();

  return (
    <div className="absolute inset-0 overflow-auto">
      <pre className="p-4 font-mono text-sm whitespace-pre-wrap wrap-anywhere text-gray-800 dark:text-gray-200">
        {groups === null
          ? text
          : groups.slice(0, shownGroups).map((chunks, index) => <ChunkGroup key={index} chunks={chunks} />)}
      </pre>
    </div>
  );
}
