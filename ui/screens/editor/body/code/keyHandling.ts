// The JSON editor's own keys (editorKeys) as a CodeMirror key handler: it reads the text around the
// main selection, and an edit it makes is one undoable step that places the caret. It runs before
// the editor's other bindings. Escape then Tab leaves the editor (CodeMirror lets that Tab go
// before any handler sees it), so the keyboard is never trapped.

import { EditorSelection, Prec, type EditorState, type Extension } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { editForKey, isHandledKey, type Around } from "./editorKeys";

export function aroundSelection(state: EditorState): Around {
  const { from, to } = state.selection.main;
  const line = state.doc.lineAt(from);
  return {
    from,
    to,
    lineBefore: state.sliceDoc(line.from, from),
    charBefore: from > 0 ? state.sliceDoc(from - 1, from) : "",
    charAfter: state.sliceDoc(to, Math.min(to + 1, state.doc.length)),
  };
}

/** Answers `key` in `view` when it is one of the editors' keys; true when it did. */
export function answerKey(view: EditorView, key: string): boolean {
  const edit = editForKey(key, aroundSelection(view.state));
  if (edit === null) return false;
  view.dispatch({
    changes: { from: edit.from, to: edit.to, insert: edit.insert },
    selection: EditorSelection.cursor(edit.caret),
    scrollIntoView: true,
    userEvent: edit.insert === "" && edit.from < edit.to ? "delete" : "input",
  });
  return true;
}

export const editorKeyHandling: Extension = Prec.highest(
  EditorView.domEventHandlers({
    keydown(event, view) {
      if (event.isComposing || !isHandledKey(event.key)) return false;
      // Ctrl/Meta+Enter is the editor's send shortcut; inserting a line as well would change the body.
      if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) return false;
      // Ctrl/Meta+Backspace deletes a word, as in any text field.
      if (event.key === "Backspace" && (event.ctrlKey || event.metaKey || event.altKey)) return false;
      if (view.state.readOnly || view.state.selection.ranges.length > 1) return false;
      if (!answerKey(view, event.key)) return false;
      event.preventDefault();
      return true;
    },
  }),
);
