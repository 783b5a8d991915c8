// The interface's one database client. The instance is published before its connection is
// loaded; every statement waits for a load (and the host's migrations) to finish first, and a
// failed load is simply tried again by the next statement.

import { SqlClient, type BatchStatement, type QueryResult, type Row, type SqlValue } from "./SqlClient";

export class DatabaseService {
  private static instance: DatabaseService | null = null;

  db: SqlClient | null = null;
  readonly dbName = "sqlite:ostrelan.db";

  // The load in flight, shared by every statement that arrives meanwhile.
  private loading: Promise<void> | null = null;

  static async getInstance(): Promise<DatabaseService> {
    const existing = DatabaseService.instance;
    if (existing) return existing;
    const created = new DatabaseService();
    DatabaseService.instance = created;
    await created.init();
    return created;
  }

  init(): Promise<void> {
    if (!this.loading) {
      this.loading = SqlClient.load(this.dbName)
        .then((client) => {
          this.db = client;
        })
        .finally(() => {
          this.loading = null;
        });
    }
    return this.loading;
  }

  private async connection(): Promise<SqlClient> {
    if (this.loading) await this.loading.catch(() => undefined);
    if (!this.db) await this.init();
    const db = this.db;
    if (!db) throw "the database is not loaded";
    return db;
  }

  async select<T = Row>(query: string, values?: readonly SqlValue[]): Promise<T[]> {
    const db = await this.connection();
    return db.select<T>(query, values);
  }

  async execute(query: string, values?: readonly SqlValue[]): Promise<void> {
    const db = await this.connection();
    await db.execute(query, values);
  }

  /** Runs the statements in one transaction; answers each one's write summary. */
  async batch(statements: readonly BatchStatement[]): Promise<QueryResult[]> {
    const db = await this.connection();
    return db.batch(statements);
  }
}
