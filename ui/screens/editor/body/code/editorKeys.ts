// The keys the JSON code editor answers itself, as pure edits of the text: Tab indents by four
// spaces, Enter keeps the current line's indentation, and "{", "[" and '"' bring their closer
// along unless that closer already stands right after the selection. Everything else ("}", "]",
// Backspace, ...) keeps the text area's own behaviour.

export interface KeyEdit {
  /** The selection the edit replaces. */
  start: number;
  end: number;
  insertion: string;
  /** The whole text after the edit, and where the caret goes in it. */
  text: string;
  caret: number;
}

const PAIRS: ReadonlyMap<string, string> = new Map([
  ["{", "}"],
  ["[", "]"],
  ['"', '"'],
]);

/** Whether `key` is one the editor answers; asked before the (possibly large) text is read. */
export function isHandledKey(key: string): boolean {
  return key === "Tab" || key === "Enter" || PAIRS.has(key);
}

function indentationBefore(text: string, position: number): string {
  const lineStart = position === 0 ? 0 : text.lastIndexOf("\n", position - 1) + 1;
  return /^\s*/.exec(text.slice(lineStart, position))![0];
}

function insertionFor(
  key: string,
  text: string,
  start: number,
  end: number,
): { insertion: string; caret: number } | null {
  if (key === "Tab") return { insertion: "    ", caret: start + 4 };
  if (key === "Enter") {
    const indentation = indentationBefore(text, start);
    return { insertion: "\n" + indentation, caret: start + 1 + indentation.length };
  }
  const closer = PAIRS.get(key);
  if (closer === undefined) return null;
  return { insertion: text.charAt(end) === closer ? key : key + closer, caret: start + 1 };
}

export function editForKey(key: string, text: string, start: number, end: number): KeyEdit | null {
  const found = insertionFor(key, text, start, end);
  if (found === null) return null;
  return {
    start,
    end,
    insertion: found.insertion,
    text: text.slice(0, start) + found.insertion + text.slice(end),
    caret: found.caret,
  };
}
