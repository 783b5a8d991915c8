// The built-in settings, in force until the first load from the database completes.

export type SettingValue = string | number | boolean;

export interface Settings {
  theme: string;
  language: string;
  editor_font_size: number;
  word_wrap: boolean;
  ssl_verification: boolean;
  request_timeout: number;
  follow_redirects: boolean;
  telemetry: boolean;
  [key: string]: SettingValue;
}

export const defaultSettings: Readonly<Settings> = Object.freeze({
  theme: "auto",
  language: "es",
  editor_font_size: 14,
  word_wrap: true,
  ssl_verification: true,
  request_timeout: 30000,
  follow_redirects: true,
  telemetry: false,
});
