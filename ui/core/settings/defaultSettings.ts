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
  /** The response panel's height in px, as the user last dragged it. */
  response_pane_height: number;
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
  // Leaves the request sections above the panel more than half of the editor column in a
  // 720 px window.
  response_pane_height: 200,
});
