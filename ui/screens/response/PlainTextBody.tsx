import { memo, useEffect, useMemo, useRef, useState } from "react";
import type { SearchQuery } from "../../core";
import { useEditorLook } from "../shared/editorLook";
import { inNextTask } from "./lines/timeSlices";
import { markedPiece, type TextMark, type TextSearch } from "./search/textMarks";
import { useRenderEndMark } from "./useRenderEndMark";
import { useShownChunks } from "./useShownChunks";

/** Above this a body is laid out in chunks that the engine may skip while they are off screen. */
const CHUNK_CHARS = 64 * 1024;
/** Chunks added to the page per task, so a very long text never holds the window up for long. */
const CHUNKS_PER_GROUP = 32;
/** A rough count of characters per wrapped row at the default font, only to size chunks not yet laid out. */
const CHARS_PER_ROW_ESTIMATE = 120;

/** A group of chunks added to the page at once, and where it starts and ends in the text. */
interface Group {
  start: number;
  chunks: string[];
  end: number;
}

/** What the estimate of a chunk's height goes by: the line height, and whether lines wrap. */
interface RowShape {
  lineHeight: number;
  /** Characters per wrapped row, or 0 when lines do not wrap. */
  charsPerRow: number;
}

/**
 * The next CHUNKS_PER_GROUP chunks of a long text from `start`, and where they end. A chunk ends at
 * a line break near CHUNK_CHARS characters; a single line longer than that is cut where it must be
 * (never inside a surrogate pair) and so shows a break there. Splitting goes a group at a time, as
 * the groups are added, so a 100 MB text is not all cut up before its first lines are shown.
 */
function splitGroup(text: string, start: number): { chunks: string[]; end: number } {
  const chunks: string[] = [];
  while (start < text.length && chunks.length < CHUNKS_PER_GROUP) {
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
  return { chunks, end: start };
}

/** The height a chunk will roughly take, until the engine has laid it out once and knows. */
function estimatedHeightPx(chunk: string, shape: RowShape): number {
  let rows = 1;
  for (let at = chunk.indexOf("\n"); at >= 0; at = chunk.indexOf("\n", at + 1)) rows++;
  const wrapped = shape.charsPerRow > 0 ? Math.ceil(chunk.length / shape.charsPerRow) : 0;
  return Math.max(rows, wrapped) * shape.lineHeight;
}

interface ChunkGroupProps {
  chunks: string[];
  /** Where the group's first chunk starts in the whole text. */
  start: number;
  shape: RowShape;
  /** The search's query; only the chunks in `shownStarts` are marked with it. */
  query: SearchQuery | null;
  /** The starts of the group's chunks on or near the screen, as a text ("0,65536") to keep the memo. */
  shownStarts: string;
  mark: TextMark | null;
}

const ChunkGroup = memo(function ChunkGroup({ chunks, start, shape, query, shownStarts, mark }: ChunkGroupProps) {
  const shown = new Set(shownStarts === "" ? [] : shownStarts.split(",").map(Number));
  let chunkStart = start;
  return chunks.map((chunk, index) => {
    const at = chunkStart;
    chunkStart += chunk.length;
    return (
      <div
        key={index}
        data-chunk-start={at}
        style={{ contentVisibility: "auto", containIntrinsicSize: `auto ${estimatedHeightPx(chunk, shape)}px` }}
      >
        {markedPiece(chunk, at, shown.has(at) ? query : null, mark)}
      </div>
    );
  });
});

/** The mark if it falls in [start, end), so that groups without it keep their memo. */
function markIn(mark: TextMark | null, start: number, end: number): TextMark | null {
  return mark && mark.offset < end && mark.offset + mark.length > start ? mark : null;
}

/** The shown chunk starts in [start, end) as ChunkGroup takes them, and the query if there are any. */
function shownProps(query: SearchQuery | null, shown: ReadonlySet<number>, start: number, end: number) {
  const inside: number[] = [];
  for (const at of shown) if (at >= start && at < end) inside.push(at);
  return { query: inside.length > 0 ? query : null, shownStarts: inside.sort((a, b) => a - b).join(",") };
}

/**
 * A body that is not JSON, as preformatted text: breaks and spaces kept, in the editors' font
 * size; with word wrap on, long lines wrapped and broken anywhere, off, scrolled sideways. A long
 * body is added a group of chunks per task, from the top. While a search is open, its matches in
 * the text drawn are marked, and the current match apart.
 */
export function PlainTextBody({ text, search = null }: { text: string; search?: TextSearch | null }) {
  const mark = search?.current ?? null;
  const { fontSize, lineHeight, wordWrap } = useEditorLook();
  const shape = useMemo(
    () => ({ lineHeight, charsPerRow: wordWrap ? Math.round((CHARS_PER_ROW_ESTIMATE * 14) / fontSize) : 0 }),
    [fontSize, lineHeight, wordWrap],
  );
  const first = useMemo(() => (text.length <= CHUNK_CHARS ? null : splitGroup(text, 0)), [text]);
  // The groups after the first, as far as they have been split; they belong to `text` only.
  const [later, setLater] = useState<{ text: string; groups: Group[]; end: number } | null>(null);
  const start = useMemo(() => ({ text, groups: [] as Group[], end: first?.end ?? text.length }), [text, first]);
  const rest = later?.text === text ? later : start;

  useEffect(() => {
    if (rest.end >= text.length) return;
    return inNextTask(() => {
      const next = splitGroup(text, rest.end);
      setLater({
        text,
        groups: [...rest.groups, { start: rest.end, chunks: next.chunks, end: next.end }],
        end: next.end,
      });
    });
  }, [text, rest.end, rest.groups]);
  useRenderEndMark();

  const paneRef = useRef<HTMLDivElement>(null);
  const query = search?.query ?? null;
  const shown = useShownChunks(paneRef, text, first !== null && query !== null, rest.groups.length);

  // The current match is scrolled to once it is on the page (a far one once its group is added).
  const scrolledTo = useRef<TextMark | null>(null);
  useEffect(() => {
    if (!mark || scrolledTo.current === mark) return;
    const marked = paneRef.current?.querySelector("[data-current-match]");
    if (!marked) return;
    scrolledTo.current = mark;
    marked.scrollIntoView?.({ block: "center", inline: "nearest" });
  });

  return (
    <div ref={paneRef} className="absolute inset-0 overflow-auto">
      <pre
        data-testid="plain-text-body"
        className={`p-4 font-mono ${wordWrap ? "whitespace-pre-wrap wrap-anywhere" : "w-max min-w-full whitespace-pre"} text-gray-800 dark:text-gray-200`}
        style={{ fontSize, lineHeight: `${lineHeight}px` }}
      >
        {/* A group with no chunk shown is handed no query, so that it keeps its memo. */}
        {first === null ? (
          markedPiece(text, 0, query, mark)
        ) : (
          <ChunkGroup
            chunks={first.chunks}
            start={0}
            shape={shape}
            {...shownProps(query, shown, 0, first.end)}
            mark={markIn(mark, 0, first.end)}
          />
        )}
        {rest.groups.map((group, index) => (
          <ChunkGroup
            key={index + 1}
            chunks={group.chunks}
            start={group.start}
            shape={shape}
            {...shownProps(query, shown, group.start, group.end)}
            mark={markIn(mark, group.start, group.end)}
          />
        ))}
      </pre>
    </div>
  );
}
