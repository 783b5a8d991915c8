// One line of the JSON tree, drawn from the flat line list: a leaf, a container's header (with
// its summary while collapsed) or a container's closing bracket. Every text comes from the body
// through React text nodes, so markup in a response is shown, never run.

import { ChevronDown, ChevronRight } from "lucide-react";
import { memo, type CSSProperties, type ReactNode } from "react";
import {
  ARRAY,
  CLOSE_ARRAY,
  CLOSE_OBJECT,
  EMPTY_ARRAY,
  EMPTY_OBJECT,
  FALSE,
  NULL,
  NUMBER,
  OBJECT,
  STRING,
  TRUE,
  type TreeLines,
} from "./lines/JsonLines";
import { keyOf, numberValueOf, shownString, shownStringWithParts, stringValueOf } from "./lines/lineText";
import { MarkedText, occurrences } from "./search/MarkedText";
import type { LineMarks } from "./search/treeMarks";
import { INDENT_PX } from "./treeMetrics";

interface TreeLineProps {
  lines: TreeLines;
  line: number;
  isCollapsed: boolean;
  /** No trailing comma: the node is the last of its parent (for headers: only while collapsed). */
  isLast: boolean;
  /** The row's height in px, the same for every line. */
  height: number;
  onToggle: (header: number) => void;
  /** While searching: what to mark in the line's key and value. */
  marks?: LineMarks | null;
}

const BRACKET = "text-gray-600 dark:text-gray-300";
const HOVER_ROW = "rounded hover:bg-gray-50 dark:hover:bg-gray-800";

// The children blocks' left borders of every enclosing container, drawn as one background so a
// line needs no element per level. Each level is INDENT_PX wide with its 1 px border 8 px in.
function guidesStyle(depth: number): CSSProperties {
  return {
    width: depth * INDENT_PX,
    backgroundImage: "linear-gradient(to right, transparent 8px, var(--guide) 8px, var(--guide) 9px, transparent 9px)",
    backgroundSize: `${INDENT_PX}px 100%`,
  };
}

/** The text of a number or literal, with the search's marks when the line has any for that part. */
function shown(text: string, marks: LineMarks | null | undefined, part: "key" | "value"): ReactNode {
  if (!marks || !marks[part]) return text;
  const parts = Array.from(occurrences(text, marks.query));
  return <MarkedText text={text} parts={parts} current={marks.currentPart === part ? marks.currentOccurrence : -1} />;
}

/**
 * A decoded key or string value as the tree shows it, with the search's marks. The query is
 * found in the string as read (its escapes already decoded, its line breaks still there), then
 * marked where that lies in the shown string.
 */
function shownJsonString(value: string, marks: LineMarks | null | undefined, part: "key" | "value"): ReactNode {
  if (!marks || !marks[part]) return shownString(value);
  const { text, parts } = shownStringWithParts(value, occurrences(value, marks.query));
  return <MarkedText text={text} parts={parts} current={marks.currentPart === part ? marks.currentOccurrence : -1} />;
}

function KeyLabel({ name, marks }: { name: string | null; marks?: LineMarks | null }) {
  if (name === null) return null;
  return (
    <span className="font-semibold text-purple-600 dark:text-purple-400">
      "{shownJsonString(name, marks, "key")}":{" "}
    </span>
  );
}

function Comma({ show, className }: { show: boolean; className: string }) {
  return show ? <span className={className}>,</span> : null;
}

function leafValue(lines: TreeLines, line: number, marks: LineMarks | null | undefined): ReactNode {
  switch (lines.kind(line)) {
    case STRING:
      return (
        <span className="text-green-700 dark:text-green-400">
          "{shownJsonString(stringValueOf(lines, line), marks, "value")}"
        </span>
      );
    case NUMBER:
      return (
        <span className="text-blue-600 dark:text-blue-400">{shown(numberValueOf(lines, line), marks, "value")}</span>
      );
    case TRUE:
      return <span className="font-bold text-orange-700 dark:text-orange-400">{shown("true", marks, "value")}</span>;
    case FALSE:
      return <span className="font-bold text-orange-700 dark:text-orange-400">{shown("false", marks, "value")}</span>;
    case NULL:
      return <span className="text-gray-500 italic dark:text-gray-400">{shown("null", marks, "value")}</span>;
    case EMPTY_OBJECT:
      return <span className="text-gray-600 dark:text-gray-400">{"{}"}</span>;
    case EMPTY_ARRAY:
      return <span className="text-gray-600 dark:text-gray-400">[]</span>;
    default:
      return null;
  }
}

function TreeLineView({ lines, line, isCollapsed, isLast, height, onToggle, marks }: TreeLineProps) {
  const kind = lines.kind(line);
  const depth = lines.depth(line);
  let content: ReactNode;

  if (kind === OBJECT || kind === ARRAY) {
    const isArray = kind === ARRAY;
    content = (
      <div className={`flex w-max min-w-full items-baseline ${HOVER_ROW}`}>
        <button
          type="button"
          aria-label={isCollapsed ? "Expand" : "Collapse"}
          aria-expanded={!isCollapsed}
          onClick={(event) => {
            event.stopPropagation();
            onToggle(line);
          }}
          className="mt-1 mr-1 shrink-0 self-start text-gray-400"
        >
          {isCollapsed ? <ChevronRight size={14} aria-hidden="true" /> : <ChevronDown size={14} aria-hidden="true" />}
        </button>
        <KeyLabel name={keyOf(lines, line)} marks={marks} />
        <span className={BRACKET}>{isArray ? "[" : "{"}</span>
        {isCollapsed && (
          <>
            <span className="mx-1 text-xs text-gray-500 italic dark:text-gray-400">
              {isArray ? `Array(${lines.childCount(line)})` : "{...}"}
            </span>
            <span className={BRACKET}>{isArray ? "]" : "}"}</span>
            <Comma show={!isLast} className={BRACKET} />
          </>
        )}
      </div>
    );
  } else if (kind === CLOSE_OBJECT || kind === CLOSE_ARRAY) {
    content = (
      <div className="pl-6">
        <span className={BRACKET}>{kind === CLOSE_ARRAY ? "]" : "}"}</span>
        <Comma show={!isLast} className={BRACKET} />
      </div>
    );
  } else {
    content = (
      <div className={`flex w-max min-w-full items-baseline ${HOVER_ROW}`}>
        <span className="w-5 shrink-0" />
        <KeyLabel name={keyOf(lines, line)} marks={marks} />
        {leafValue(lines, line, marks)}
        <Comma show={!isLast} className="text-gray-500 dark:text-gray-400" />
      </div>
    );
  }

  return (
    <div data-tree-line={line} className="relative whitespace-pre" style={{ height, paddingLeft: depth * INDENT_PX }}>
      {depth > 0 && (
        <span
          aria-hidden="true"
          className="absolute inset-y-0 left-0 [--guide:var(--color-gray-100)] dark:[--guide:var(--color-gray-800)]"
          style={guidesStyle(depth)}
        />
      )}
      {content}
    </div>
  );
}

export const TreeLine = memo(TreeLineView);
