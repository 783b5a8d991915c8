// The body editors as tests reach them: the CodeMirror view behind a text box found by its name,
// its text, a text put in as typing would, and the selection set as the user would set it.

import { act, screen } from "@testing-library/react";
import { EditorView } from "@codemirror/view";
import { loadCodeEditor } from "../../../ui/screens/editor/body/code/loadCodeEditor";

/** Loads the editors' module before a test, so the editors draw in their first render. */
export const preloadCodeEditor = async () => {
  await loadCodeEditor();
};

export function editorBox(label: string): HTMLElement {
  return screen.getByRole("textbox", { name: label });
}

export function editorView(label: string): EditorView {
  const view = EditorView.findFromDOM(editorBox(label));
  if (!view) throw new Error(`no editor behind the text box ${label}`);
  return view;
}

export const editorText = (label: string) => editorView(label).state.doc.toString();

/** Replaces the whole text as one input, the way pasting over a selection of everything does. */
export function typeInEditor(label: string, text: string): void {
  const view = editorView(label);
  act(() => {
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text }, userEvent: "input.paste" });
  });
}

export function selectInEditor(label: string, from: number, to = from): void {
  const view = editorView(label);
  act(() => {
    view.focus();
    view.dispatch({ selection: { anchor: from, head: to } });
  });
}
