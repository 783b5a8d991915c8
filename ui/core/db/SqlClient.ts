// Thin client for the host's database commands: SQL text plus positional values ($1, $2, ...)
// in, rows or a write summary out. Failures pass through as the host's error string.

import { invoke } from "../bridge/invoke";

export type SqlValue = string | number | boolean | null;
export type Row = Record<string, unknown>;

export interface QueryResult {
  lastInsertId: number;
  rowsAffected: number;
}

export interface BatchStatement {
  query: string;
  values?: readonly SqlValue[];
}

export class SqlClient {
  /** The key under which the host keeps the open connection. */
  readonly path: string;

  private constructor(path: string) {
    this.path = path;
  }

  static async load(dbString: string): Promise<SqlClient> {
    const path = await invoke<string>("plugin:sql|load", { db: dbString });
    return new SqlClient(path);
  }

  async execute(query: string, values?: readonly SqlValue[]): Promise<QueryResult> {
    const [rowsAffected, lastInsertId] = await invoke<[number, number]>("plugin:sql|execute", {
      db: this.path,
      query,
      values: values ?? [],
    });
    return { lastInsertId, rowsAffected };
  }

  /** Runs the statements in one transaction: all of them are written, or (on the first failure) none. */
  async batch(statements: readonly BatchStatement[]): Promise<QueryResult[]> {
    const results = await invoke<Array<[number, number]>>("plugin:sql|batch", {
      db: this.path,
      statements: statements.map(({ query, values }) => ({ query, values: values ?? [] })),
    });
    return results.map(([rowsAffected, lastInsertId]) => ({ lastInsertId, rowsAffected }));
  }

  async select<T = Row>(query: string, values?: readonly SqlValue[]): Promise<T[]> {
    return invoke<T[]>("plugin:sql|select", { db: this.path, query, values: values ?? [] });
  }

  async close(db?: string): Promise<boolean> {
    return invoke<boolean>("plugin:sql|close", db === undefined ? {} : { db });
  }
}
