// The appearance card of the settings dialog: theme and language. Each control tells the user at
// once (a toast) and writes through the settings controller; what it shows follows the store, so
// a failed write leaves the old value on screen.
import type { ComponentType } from "react";
import type { LucideProps } from "lucide-react";
import { notify, settingsController } from "../../core";
import { DropdownSelect, type DropdownOption } from "../shared/DropdownSelect";
import { AutoThemeIcon, DarkThemeIcon, LanguageIcon, LightThemeIcon } from "../shared/icons";
import { SettingRow, SettingsCard } from "./SettingsCard";

export interface AppearanceSectionProps {
  theme: string;
  language: string;
}

const themeChoices: readonly { value: string; Icon: ComponentType<LucideProps> }[] = [
  { value: "light", Icon: LightThemeIcon },
  { value: "auto", Icon: AutoThemeIcon },
  { value: "dark", Icon: DarkThemeIcon },
];

export const languageOptions: readonly DropdownOption[] = [
  { label: "English", value: "en" },
  { label: "Español", value: "es" },
];

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

function chooseTheme(value: string) {
  notify.success(`Theme changed to ${value}`);
  void settingsController.updateSetting("theme", value);
}

function chooseLanguage(value: string) {
  notify.info("Language not implemented yet");
  void settingsController.updateSetting("language", value);
}

export function AppearanceSection({ theme, language }: AppearanceSectionProps) {
  return (
    <SettingsCard title={`Appearance ${theme}`} Icon={AutoThemeIcon}>
      <SettingRow label="Theme" hint="Select your preferred application theme">
        <div role="group" aria-label="Theme" className="flex rounded-lg bg-gray-100 p-1 dark:bg-gray-800">
          {themeChoices.map(({ value, Icon }) => {
            const selected = value === theme;
            return (
              <button
                key={value}
                type="button"
                aria-pressed={selected}
                onClick={() => chooseTheme(value)}
                className={`flex items-center gap-2 rounded-md px-4 py-2 text-sm font-medium transition-colors ${
                  selected
                    ? "bg-white text-gray-900 shadow-sm dark:bg-gray-700 dark:text-white"
                    : "text-gray-600 hover:text-gray-800 dark:text-gray-400 dark:hover:text-gray-300"
                }`}
              >
                <Icon size={14} aria-hidden="true" />
                {capitalised(value)}
              </button>
            );
          })}
        </div>
      </SettingRow>
      <SettingRow label="Language" hint="Application interface language" Icon={LanguageIcon} divided>
        <DropdownSelect
          value={language}
          onChange={chooseLanguage}
          options={languageOptions}
          className="w-40"
          ariaLabel="Language"
        />
      </SettingRow>
    </SettingsCard>
  );
}
