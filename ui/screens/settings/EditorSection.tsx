// The editor card of the settings dialog: the font size of the body editors and the response,
// and whether long lines of the raw body and a plain-text response wrap. Each change is written
// through the settings controller and shown as soon as the store takes it.
import { settingsController } from "../../core";
import { FONT_SIZE_MAX, FONT_SIZE_MIN } from "../shared/editorLook";
import { EditorSettingsIcon, FontSizeIcon, WordWrapIcon } from "../shared/icons";
import { Switch } from "../shared/Switch";
import { SettingRow, SettingsCard } from "./SettingsCard";

export interface EditorSectionProps {
  editorFontSize: number;
  wordWrap: boolean;
}

export function EditorSection({ editorFontSize, wordWrap }: EditorSectionProps) {
  const shown = Number.isFinite(editorFontSize);
  return (
    <SettingsCard title="Editor" Icon={EditorSettingsIcon}>
      <SettingRow
        label="Editor Font Size"
        hint="Font size of the body editors and the response (px)"
        Icon={FontSizeIcon}
      >
        <div className="flex items-center gap-4">
          <input
            type="range"
            min={FONT_SIZE_MIN}
            max={FONT_SIZE_MAX}
            step={1}
            value={shown ? editorFontSize : FONT_SIZE_MIN}
            onChange={(event) =>
              void settingsController.updateSetting("editor_font_size", Number.parseInt(event.target.value, 10))
            }
            aria-label="Editor Font Size"
            className="h-2 w-32 cursor-pointer appearance-none rounded-lg bg-gray-500 accent-brand dark:bg-gray-500"
          />
          <span className="w-8 text-center text-sm font-semibold text-gray-900 dark:text-white">
            {shown ? editorFontSize : ""}
          </span>
        </div>
      </SettingRow>
      <SettingRow
        label="Word wrap"
        hint="Wrap long lines of the raw body and of a plain-text response; off, they scroll sideways"
        Icon={WordWrapIcon}
        divided
      >
        <Switch
          label="Word wrap"
          checked={wordWrap}
          onChange={(on) => void settingsController.updateSetting("word_wrap", on)}
        />
      </SettingRow>
    </SettingsCard>
  );
}
