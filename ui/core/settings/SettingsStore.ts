// The typed application settings that the screens read; starts as a copy of the built-in ones.

import { ObservableStore } from "../store/ObservableStore";
import { defaultSettings, type SettingValue, type Settings } from "./defaultSettings";

export interface SettingsState {
  settings: Readonly<Settings>;
}

export class SettingsStore extends ObservableStore<SettingsState> {
  constructor() {
    super({ settings: Object.freeze({ ...defaultSettings }) });
  }

  /** Lays the given keys over the current settings; keys it does not name keep their values. */
  setSettings(changes: Readonly<Record<string, SettingValue>>): void {
    this.replace({ settings: Object.freeze({ ...this.getSnapshot().settings, ...changes }) });
  }

  updateSetting(key: string, value: SettingValue): void {
    this.replace({ settings: Object.freeze({ ...this.getSnapshot().settings, [key]: value }) });
  }
}

export const settingsStore = new SettingsStore();
