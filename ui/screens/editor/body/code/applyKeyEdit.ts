// Puts a key edit into the text area. The browser's own text insertion is tried first because it
// keeps the edit on the text area's undo stack (assigning the value would wipe that stack); it
// reports the new text through the usual input event. Where the browser cannot insert, or inserts
// something else, the edit's text goes to `onChange` directly.

import type { KeyEdit } from "./editorKeys";

function insertThroughBrowser(textarea: HTMLTextAreaElement, edit: KeyEdit): boolean {
  if (typeof document.execCommand !== "function") return false;
  textarea.setSelectionRange(edit.start, edit.end);
  try {
    return document.execCommand("insertText", false, edit.insertion) && textarea.value === edit.text;
  } catch {
    return false;
  }
}

export function applyKeyEdit(textarea: HTMLTextAreaElement, edit: KeyEdit, onChange: (text: string) => void): void {
  if (!insertThroughBrowser(textarea, edit)) onChange(edit.text);
}
