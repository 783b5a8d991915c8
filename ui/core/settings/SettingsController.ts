// Loads the settings into the store with their types and writes changes back as text. Neither
// operation fails toward its caller: failures are logged and raised as error toasts.

import { ServiceUser } from "../db/DatabaseBackedService";
import { notify } from "../notify";
import type { SettingValue } from "./defaultSettings";
import { SettingsService } from "./SettingsService";
import { settingsStore, type SettingsStore } from "./SettingsStore";
import { formatSettingValue, parseSettingValue } from "./settingValues";

export class SettingsController extends ServiceUser<SettingsService> {
  private readonly store: SettingsStore;

  constructor(store: SettingsStore) {
    super(SettingsService.getInstance);
    this.store = store;
  }

  async loadSettings(): Promise<void> {
    try {
      const rows = await (await this.getService()).getSettings();
      // A Map keeps any key text as data; a later row with the same key wins.
      const loaded = new Map<string, SettingValue>();
      for (const row of rows) loaded.set(row.key, parseSettingValue(row.key, row.value));
      this.store.setSettings(Object.fromEntries(loaded));
    } catch (error) {
      console.error("Failed to load settings:", error);
      notify.error("Failed to load settings");
    }
  }

  /** Writes the value; the store takes it only once the write went through. Says whether it did. */
  async updateSetting(key: string, value: SettingValue): Promise<boolean> {
    try {
      await (await this.getService()).updateSetting(key, formatSettingValue(value));
      this.store.updateSetting(key, value);
      return true;
    } catch (error) {
      console.error(`Failed to update setting ${key}:`, error);
      notify.error(`Failed to update setting: ${key}`);
      return false;
    }
  }
}

export const settingsController = new SettingsController(settingsStore);
