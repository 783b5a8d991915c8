// The settings dialog: a large panel over the whole window with the appearance, request and
// editor settings and the maker's credit, and a button that opens the keyboard shortcuts sheet over it. It reloads the
// settings each time it opens, so it shows what the database holds; everything it shows lives in
// the settings store.
import { useEffect, useId, useRef } from "react";
import { appSendSettings, settingsController, settingsStore, type SettingsState } from "../../core";
import { CloseIcon, ShortcutsIcon } from "../shared/icons";
import { shortcutSheetStore } from "../shared/shortcuts/shortcutSheetStore";
import { useEscapeKey } from "../shared/useEscapeKey";
import { useStore } from "../shared/useStore";
import { AppearanceSection } from "./AppearanceSection";
import { EditorSection } from "./EditorSection";
import { RequestsSection } from "./RequestsSection";
import { SettingsFooter } from "./SettingsFooter";

const selectSettings = (state: SettingsState) => state.settings;

export function SettingsDialog({ onClose }: { onClose: () => void }) {
  const settings = useStore(settingsStore, selectSettings);
  const titleId = useId();
  // What a send uses, so a damaged stored value shows as the value in force.
  const send = appSendSettings(settings);

  const loaded = useRef(false);
  useEffect(() => {
    if (loaded.current) return;
    loaded.current = true;
    void settingsController.loadSettings();
  }, []);

  useEscapeKey(onClose);

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 backdrop-blur-sm">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className="flex h-[95vh] w-[95vw] flex-col overflow-hidden rounded-xl bg-white shadow-2xl dark:bg-gray-900"
      >
        <header className="flex items-center justify-between border-b border-gray-100 bg-gray-50/50 p-6 dark:border-gray-800 dark:bg-gray-900/50">
          <div>
            <h2 id={titleId} className="text-2xl font-bold text-gray-800 dark:text-white">
              Settings
            </h2>
            <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">Manage your application preferences</p>
          </div>
          <div className="flex items-center gap-2">
            <button
              type="button"
              aria-keyshortcuts="Control+/"
              onClick={() => shortcutSheetStore.open()}
              className="flex items-center gap-2 rounded-lg px-3 py-2 text-sm font-medium text-gray-700 transition-colors hover:bg-gray-200 dark:text-gray-200 dark:hover:bg-gray-800"
            >
              <ShortcutsIcon size={18} aria-hidden="true" />
              Keyboard shortcuts
            </button>
            <button
              type="button"
              aria-label="Close settings"
              onClick={onClose}
              className="rounded-full p-2 transition-colors hover:bg-gray-200 dark:hover:bg-gray-800"
            >
              <CloseIcon size={24} aria-hidden="true" className="text-gray-500 dark:text-gray-400" />
            </button>
          </div>
        </header>
        <div className="min-h-0 flex-1 overflow-y-auto overscroll-contain bg-gray-50/30 dark:bg-black/20">
          <div className="mx-auto flex max-w-4xl flex-col gap-8 p-8">
            <AppearanceSection theme={String(settings.theme)} language={String(settings.language)} />
            <RequestsSection
              timeoutMs={send.timeoutMs}
              verifyCertificates={send.verifyCertificates}
              followRedirects={send.followRedirects}
            />
            <EditorSection editorFontSize={Number(settings.editor_font_size)} wordWrap={settings.word_wrap !== false} />
            <SettingsFooter />
          </div>
        </div>
      </div>
    </div>
  );
}
