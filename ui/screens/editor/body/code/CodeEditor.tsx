// A body editor's text box: CodeMirror in a box drawn by the page. The first one shown loads
// CodeMirror (loadCodeEditor); for that moment the box says so, and then the editor takes its
// place with the text of that time. The text is the parent's: a change typed here is handed up
// with `onChange` (a large text once the key is painted, see deferredHandUp), and a text the
// parent sets otherwise (the other body editor, a loaded request) replaces the editor's.

import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { useEditorLook } from "../../../shared/editorLook";
import type { CodeEditorHandle, CodeEditorOptions } from "./codeEditorSetup";
import { DeferredHandUp } from "./deferredHandUp";
import { loadCodeEditor, loadedCodeEditor } from "./loadCodeEditor";

export interface CodeEditorProps {
  value: string;
  onChange: (text: string) => void;
  label: string;
  placeholder?: string;
  language: CodeEditorOptions["language"];
  /** Whether long lines wrap by the word wrap setting; false keeps them on one line. */
  followsWordWrap: boolean;
  /** Classes of the box around the editor: its size, border and colours. */
  className: string;
  testId?: string;
}

function useCodeEditorModule() {
  const [module, setModule] = useState(loadedCodeEditor);
  const [failure, setFailure] = useState<string | null>(null);
  useEffect(() => {
    if (module) return;
    let live = true;
    loadCodeEditor().then(
      (loaded) => live && setModule(loaded),
      (error: unknown) => live && setFailure(error instanceof Error ? error.message : String(error)),
    );
    return () => {
      live = false;
    };
  }, [module]);
  return { module, failure };
}

export function CodeEditor({
  value,
  onChange,
  label,
  placeholder,
  language,
  followsWordWrap,
  className,
  testId,
}: CodeEditorProps) {
  const { module, failure } = useCodeEditorModule();
  const look = useEditorLook();
  const { fontSize, lineHeight } = look;
  const wordWrap = followsWordWrap && look.wordWrap;
  const boxRef = useRef<HTMLDivElement>(null);
  const editorRef = useRef<CodeEditorHandle | null>(null);
  // The text the editor holds as far as the parent knows: the last one handed up or set.
  const known = useRef(value);
  const latest = useRef({ value, onChange, wordWrap });
  latest.current = { value, onChange, wordWrap };
  const handUp = useRef<DeferredHandUp | null>(null);
  handUp.current ??= new DeferredHandUp((text) => {
    known.current = text;
    latest.current.onChange(text);
  });

  useLayoutEffect(() => {
    if (!module || !boxRef.current) return;
    const { value: text, wordWrap: wrap } = latest.current;
    known.current = text;
    const editor = module.createCodeEditor(boxRef.current, {
      text,
      label,
      placeholder,
      language,
      wordWrap: wrap,
      onChange: () => handUp.current!.changed(editor),
    });
    editorRef.current = editor;
    return () => {
      handUp.current!.flush();
      editorRef.current = null;
      editor.destroy();
    };
  }, [module, label, placeholder, language]);

  useLayoutEffect(() => {
    const editor = editorRef.current;
    if (!editor || value === known.current) return;
    handUp.current!.drop();
    known.current = value;
    if (editor.view.state.doc.toString() !== value) editor.setText(value);
  }, [value]);

  useLayoutEffect(() => {
    editorRef.current?.setWordWrap(wordWrap);
  }, [wordWrap]);

  return (
    <div
      ref={boxRef}
      data-testid={testId}
      className={className}
      style={{ fontSize, lineHeight: `${lineHeight}px` }}
      onBlur={() => handUp.current!.flush()}
    >
      {module ? null : (
        <p role="status" className="p-2 text-sm text-gray-600 dark:text-gray-400">
          {failure ? `The editor could not be loaded: ${failure}` : "Loading editor…"}
        </p>
      )}
    </div>
  );
}
