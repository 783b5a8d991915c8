// How the text of the body editors and the response is drawn, from the settings: the font size
// (editor_font_size, kept within the slider's range), the line heights that go with it, and
// whether long lines wrap (word_wrap). The line heights grow with the font in the proportions of
// the default 14 px: 20 px lines in the editors, 24 px rows in the response tree.
import { useMemo } from "react";
import { settingsStore, type SettingsState } from "../../core";
import { useStore } from "./useStore";

export const FONT_SIZE_MIN = 10;
export const FONT_SIZE_MAX = 24;
export const DEFAULT_FONT_SIZE = 14;

export interface EditorLook {
  fontSize: number;
  /** Line height of the body editors and the plain-text response, in px. */
  lineHeight: number;
  /** Row height of the response tree, in px. */
  treeLineHeight: number;
  wordWrap: boolean;
}

export function editorLookOf(fontSizeSetting: unknown, wordWrapSetting: unknown): EditorLook {
  const fontSize =
    typeof fontSizeSetting === "number" && Number.isFinite(fontSizeSetting)
      ? Math.min(FONT_SIZE_MAX, Math.max(FONT_SIZE_MIN, Math.round(fontSizeSetting)))
      : DEFAULT_FONT_SIZE;
  return {
    fontSize,
    lineHeight: Math.round((fontSize * 20) / DEFAULT_FONT_SIZE),
    treeLineHeight: Math.round((fontSize * 24) / DEFAULT_FONT_SIZE),
    wordWrap: wordWrapSetting !== false,
  };
}

const selectFontSize = (state: SettingsState) => state.settings.editor_font_size;
const selectWordWrap = (state: SettingsState) => state.settings.word_wrap;

export function useEditorLook(): EditorLook {
  const fontSize = useStore(settingsStore, selectFontSize);
  const wordWrap = useStore(settingsStore, selectWordWrap);
  return useMemo(() => editorLookOf(fontSize, wordWrap), [fontSize, wordWrap]);
}
