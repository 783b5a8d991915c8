// The CodeMirror side of the body editors, loaded only when a JSON or raw body is first shown
// (see loadCodeEditor), so that starting the program never reads it. CodeMirror draws only the
// lines near the view, and the part near the view of a very long line, so a key press costs the
// same in a body of a few bytes as in one of megabytes.

import { Compartment, EditorState, Transaction, type Extension } from "@codemirror/state";
import { EditorView, keymap, placeholder as placeholderText } from "@codemirror/view";
import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { syntaxHighlighting } from "@codemirror/language";
import { json } from "@codemirror/lang-json";
import { editorKeyHandling } from "./keyHandling";
import { jsonTokenStyle } from "./jsonTokenStyle";

export interface CodeEditorOptions {
  text: string;
  /** The accessible name of the text box. */
  label: string;
  placeholder?: string;
  /** JSON is coloured by token kind and has its own keys (editorKeys); other text is shown plain
   * and keeps the keys of a plain text field (Tab moves the focus on). */
  language: "json" | "text";
  wordWrap: boolean;
  /** The user changed the text; `text()` reads it. */
  onChange: () => void;
}

export interface CodeEditorHandle {
  readonly view: EditorView;
  /** The whole text, built anew on each call. */
  text(): string;
  length(): number;
  /** Puts a text that came from elsewhere (another editor, a loaded request) in the editor. */
  setText(text: string): void;
  setWordWrap(wordWrap: boolean): void;
  destroy(): void;
}

// Ctrl+Enter sends the request (caught above the editor); the other page-wide shortcuts are
// caught on the window before the editor sees them.
const keys = defaultKeymap.filter((binding) => binding.key !== "Mod-Enter");

// The look comes from the page: the font, its size and the line height from the box around the
// editor, the colours from the light or dark classes there; CodeMirror's own focus outline gives
// way to a ring in the page's colours.
const pageLook = EditorView.theme({
  "&": { height: "100%", color: "inherit", backgroundColor: "transparent" },
  "&.cm-focused": { outline: "none" },
  // The focus ring on the element that has the focus, in the brand colour of the page's fields.
  ".cm-content:focus": { outline: "2px solid var(--color-brand)", outlineOffset: "-2px" },
  ".cm-scroller": { fontFamily: "monospace", lineHeight: "inherit", overflow: "auto" },
  ".cm-content": { padding: "8px 0" },
  ".cm-line": { padding: "0 8px" },
  "&.cm-editor .cm-content": { caretColor: "currentColor" },
  ".cm-placeholder": { color: "inherit", opacity: "0.7" },
});

function wrapping(wordWrap: boolean): Extension {
  return wordWrap ? EditorView.lineWrapping : [];
}

export function createCodeEditor(parent: HTMLElement, options: CodeEditorOptions): CodeEditorHandle {
  const wrap = new Compartment();
  // The length of the text the editor shows, on the box: the typing benchmark waits for it to
  // change after a key press, then for the next frame.
  const showLength = (length: number) => {
    parent.dataset.textLength = String(length);
  };
  // A text set from outside is not handed back up as a change of the user's.
  let settingText = false;
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: options.text,
      extensions: [
        options.language === "json" ? editorKeyHandling : [],
        history(),
        keymap.of([...historyKeymap, ...keys]),
        options.language === "json" ? [json(), syntaxHighlighting(jsonTokenStyle)] : [],
        options.placeholder ? placeholderText(options.placeholder) : [],
        wrap.of(wrapping(options.wordWrap)),
        pageLook,
        EditorView.contentAttributes.of({
          "aria-label": options.label,
          spellcheck: "false",
          autocapitalize: "off",
          autocorrect: "off",
        }),
        EditorView.updateListener.of((update) => {
          if (!update.docChanged) return;
          showLength(update.state.doc.length);
          if (!settingText) options.onChange();
        }),
      ],
    }),
  });
  showLength(view.state.doc.length);
  return {
    view,
    text: () => view.state.doc.toString(),
    length: () => view.state.doc.length,
    setText(text) {
      settingText = true;
      try {
        // Not the user's edit, so not one Undo takes back.
        view.dispatch({
          changes: { from: 0, to: view.state.doc.length, insert: text },
          annotations: Transaction.addToHistory.of(false),
        });
      } finally {
        settingText = false;
      }
    },
    setWordWrap(wordWrap) {
      view.dispatch({ effects: wrap.reconfigure(wrapping(wordWrap)) });
    },
    destroy() {
      view.destroy();
    },
  };
}
