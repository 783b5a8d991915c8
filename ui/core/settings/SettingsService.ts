// Runs the settings SQL through the shared DatabaseService: read every row, upsert one key.

import { DatabaseBackedService, singleInstance } from "../db/DatabaseBackedService";

export interface SettingRow {
  key: string;
  value: string;
  [column: string]: unknown;
}

export class SettingsService extends DatabaseBackedService {
  static readonly getInstance = singleInstance(() => new SettingsService());

  async getSettings(): Promise<SettingRow[]> {
    const db = await this.db();
    return db.select<SettingRow>("SELECT * FROM settings");
  }

  async updateSetting(key: string, value: string): Promise<void> {
    const db = await this.db();
    await db.execute(
      "INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2, updated_at = CURRENT_TIMESTAMP",
      [key, value],
    );
  }
}
