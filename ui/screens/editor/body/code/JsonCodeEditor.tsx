// The JSON text editor: a transparent text area over a coloured copy of its text. The text area
// does the editing, caret and selection; the layer below shows the colours and follows the text
// area's scroll offsets. A few keys (see editorKeys) are answered here instead of by the text area.

import { useLayoutEffect, useRef, type KeyboardEvent } from "react";
import { useEditorLook } from "../../../shared/editorLook";
import { applyKeyEdit } from "./applyKeyEdit";
import { editForKey, isHandledKey, type KeyEdit } from "./editorKeys";
import { HighlightLayer } from "./HighlightLayer";
import { useCharWidth } from "./useCharWidth";
import { useHighlightSnapshot } from "./useHighlightSnapshot";
import { useTextareaViewport } from "./useTextareaViewport";

export interface JsonCodeEditorProps {
  value: string;
  onChange: (text: string) => void;
  isValidJson: boolean;
}

// A text area shows "\r\n" and "\r" as one line break and reports its text with "\n" only; the
// layer shows the same lines.
const asShown = (text: string) => (text.includes("\r") ? text.replace(/\r\n?/g, "\n") : text);

export function JsonCodeEditor({ value, onChange, isValidJson }: JsonCodeEditorProps) {
  const textareaRef = useRef<HTMLTextAreaElement>(null);
  const pendingCaret = useRef<KeyEdit | null>(null);
  const snapshot = useHighlightSnapshot(asShown(value));
  const { viewport, onScroll } = useTextareaViewport(textareaRef);
  const look = useEditorLook();
  const charWidth = useCharWidth(look.fontSize);

  // The caret of a key edit is placed once the edited text is shown.
  useLayoutEffect(() => {
    const edit = pendingCaret.current;
    const textarea = textareaRef.current;
    if (!edit || !textarea || textarea.value !== edit.text) return;
    pendingCaret.current = null;
    textarea.setSelectionRange(edit.caret, edit.caret);
  }, [value]);

  const handleKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.nativeEvent.isComposing || !isHandledKey(event.key)) return;
    // Ctrl/Meta+Enter is the editor's send shortcut; inserting a line as well would change the body.
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) return;
    const textarea = event.currentTarget;
    const edit = editForKey(event.key, textarea.value, textarea.selectionStart, textarea.selectionEnd);
    if (edit === null) return;
    event.preventDefault();
    pendingCaret.current = edit;
    applyKeyEdit(textarea, edit, onChange);
    // Already shown when the browser inserted it, or when the text did not change at all.
    if (textarea.value === edit.text) {
      pendingCaret.current = null;
      textarea.setSelectionRange(edit.caret, edit.caret);
    }
  };

  const border = isValidJson ? "border-gray-500 dark:border-gray-500" : "border-red-500";
  return (
    <div
      data-testid="json-code-editor"
      className={`relative min-h-48 w-full flex-1 overflow-hidden rounded border bg-gray-50 dark:bg-gray-900 ${border}`}
    >
      <HighlightLayer snapshot={snapshot} viewport={viewport} charWidth={charWidth} look={look} />
      <textarea
        ref={textareaRef}
        aria-label="JSON body"
        value={value}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={handleKeyDown}
        onScroll={onScroll}
        // The same font size and line height as the layer, so every glyph lies on its copy.
        style={{ fontSize: look.fontSize, lineHeight: `${look.lineHeight}px` }}
        wrap="off"
        spellCheck={false}
        autoCapitalize="off"
        autoComplete="off"
        autoCorrect="off"
        className="absolute inset-0 m-0 h-full w-full resize-none overflow-auto border-0 bg-transparent p-[8px] font-[monospace] whitespace-pre text-transparent caret-black outline-none selection:bg-blue-500/25 selection:text-transparent dark:caret-white"
      />
    </div>
  );
}
