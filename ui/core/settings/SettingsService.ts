// Runs the settings SQL through the shared DatabaseService: read every row, upsert one key.

import { DatabaseService } from "../db/DatabaseService";

export interface SettingRow {
  key: string;
  value: string;
  [column: string]: unknown;
}

export class SettingsService {
  private static instance: SettingsService | null = null;

  dbService: DatabaseService | null = null;

  static async getInstance(): Promise<SettingsService> {
    if (!SettingsService.instance) {
      const created = new SettingsService();
      SettingsService.instance = created;
      created.dbService = await DatabaseService.getInstance();
    }
    return SettingsService.instance;
  }

  private async db(): Promise<DatabaseService> {
    if (!this.dbService) this.dbService = await DatabaseService.getInstance();
    return this.dbService;
  }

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
