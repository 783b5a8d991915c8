// The keys the JSON body editor answers itself, as pure edits around the selection: Tab indents by
// four spaces, Enter keeps the current line's indentation, "{", "[" and '"' bring their closer
// along unless that closer already stands right after the selection, a closer typed just before
// the same closer steps over it, and Backspace between an empty pair removes both halves.
// Everything else is left to the editor's own handling. Only the text next to the selection is
// read, so a key costs the same in a body of any size.

export interface KeyEdit {
  /** The stretch of text the edit replaces. */
  from: number;
  to: number;
  insert: string;
  /** Where the caret goes once the edit is made. */
  caret: number;
}

/** The selection and the text right around it, all a key edit looks at. */
export interface Around {
  from: number;
  to: number;
  /** The text of the selection's first line, from the line's start to `from`. */
  lineBefore: string;
  /** The character just before `from`, or "" at the start. */
  charBefore: string;
  /** The character just after `to`, or "" at the end. */
  charAfter: string;
}

const PAIRS: ReadonlyMap<string, string> = new Map([
  ["{", "}"],
  ["[", "]"],
  ['"', '"'],
]);
const CLOSERS: ReadonlySet<string> = new Set(["}", "]", '"']);

/** Whether `key` is one the editors may answer; asked before the text around the caret is read. */
export function isHandledKey(key: string): boolean {
  return key === "Tab" || key === "Enter" || key === "Backspace" || PAIRS.has(key) || CLOSERS.has(key);
}

function indentationOf(lineBefore: string): string {
  return /^\s*/.exec(lineBefore)![0];
}

function replace(around: Around, insert: string, caretOffset = insert.length): KeyEdit {
  return { from: around.from, to: around.to, insert, caret: around.from + caretOffset };
}

export function editForKey(key: string, around: Around): KeyEdit | null {
  const { from, to, charBefore, charAfter } = around;
  const empty = from === to;
  if (key === "Tab") return replace(around, "    ");
  if (key === "Enter") return replace(around, "\n" + indentationOf(around.lineBefore));
  if (key === "Backspace") {
    if (!empty || charBefore === "" || PAIRS.get(charBefore) !== charAfter) return null;
    return { from: from - 1, to: to + 1, insert: "", caret: from - 1 };
  }
  if (empty && CLOSERS.has(key) && charAfter === key) return { from, to, insert: "", caret: to + 1 };
  const closer = PAIRS.get(key);
  if (closer === undefined) return null;
  return replace(around, charAfter === closer ? key : key + closer, 1);
}
