// The appearance card of the settings dialog: theme, language and editor font size. Each control
// tells the user at once (a toast) and writes through the settings controller; what it shows
// follows the store, so a failed write leaves the old value on screen.
import type { ComponentType } from "react";
import type { LucideProps } from "lucide-react";
import { notify, settingsController } from "../../core";
import { DropdownSelect, type DropdownOption } from "../shared/DropdownSelect";
import { AutoThemeIcon, DarkThemeIcon, FontSizeIcon, LanguageIcon, LightThemeIcon } from "../shared/icons";

export interface AppearanceSectionProps {
  theme: string;
  language: string;
  editorFontSize: number;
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

export const FONT_SIZE_MIN = 10;
export const FONT_SIZE_MAX = 24;

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

function chooseTheme(value: string) {
  notify.success(`Theme changed to ${value}`);
  void settingsController.updateSetting("theme", value);
}

function chooseLanguage(value: string) {
  notify.info("Language not implemented yet");
  void settingsController.updateSetting("language", value);
}

function chooseFontSize(text: string) {
  notify.info("Font size not implemented yet");
  void settingsController.updateSetting("editor_font_size", Number.parseInt(text, 10));
}

export function AppearanceSection({ theme, language, editorFontSize }: AppearanceSectionProps) {
  return (
    <section className="rounded-2xl border border-gray-100 bg-white shadow-sm dark:border-gray-800 dark:bg-gray-900">
      <div className="flex items-center gap-3 border-b border-gray-100 p-6 dark:border-gray-800">
        <div className="rounded-lg bg-blue-100 p-2 dark:bg-blue-900/30">
          <AutoThemeIcon size={20} aria-hidden="true" className="text-blue-600 dark:text-blue-400" />
        </div>
        <h3 className="text-lg font-semibold text-gray-900 dark:text-white">Appearance {theme}</h3>
      </div>
      <div className="flex flex-col gap-6 p-6">
        <Row label="Theme" hint="Select your preferred application theme">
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
        </Row>
        <Row label="Language" hint="Application interface language" Icon={LanguageIcon} divided>
          <DropdownSelect
            value={language}
            onChange={chooseLanguage}
            options={languageOptions}
            className="w-40"
            ariaLabel="Language"
          />
        </Row>
        <Row label="Editor Font Size" hint="Font size for code editors (px)" Icon={FontSizeIcon} divided>
          <div className="flex items-center gap-4">
            <input
              type="range"
              min={FONT_SIZE_MIN}
              max={FONT_SIZE_MAX}
              step={1}
              value={Number.isFinite(editorFontSize) ? editorFontSize : FONT_SIZE_MIN}
              onChange={(event) => chooseFontSize(event.target.value)}
              aria-label="Editor Font Size"
              className="h-2 w-32 cursor-pointer appearance-none rounded-lg bg-gray-500 accent-brand dark:bg-gray-500"
            />
            <span className="w-8 text-center text-sm font-semibold text-gray-900 dark:text-white">
              {Number.isFinite(editorFontSize) ? editorFontSize : ""}
            </span>
          </div>
        </Row>
      </div>
    </section>
  );
}

interface RowProps {
  label: string;
  hint: string;
  Icon?: ComponentType<LucideProps>;
  divided?: boolean;
  children: React.ReactNode;
}

function Row({ label, hint, Icon, divided = false, children }: RowProps) {
  return (
    <div
      className={`flex items-center justify-between gap-6 ${divided ? "border-t border-gray-100 pt-6 dark:border-gray-800" : ""}`}
    >
      <div className="flex items-center gap-3">
        {Icon && <Icon size={18} aria-hidden="true" className="text-gray-400" />}
        <div>
          <p className="text-sm font-medium text-gray-900 dark:text-gray-200">{label}</p>
          <p className="text-xs text-gray-500 dark:text-gray-400">{hint}</p>
        </div>
      </div>
      {children}
    </div>
  );
}
