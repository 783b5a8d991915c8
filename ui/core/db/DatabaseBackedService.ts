// What the domain services share: each is one instance for the page, made on first use, that
// runs its SQL through the shared DatabaseService held in `dbService`; and each controller
// fetches its service once, on first use.

import { DatabaseService } from "./DatabaseService";

export abstract class DatabaseBackedService {
  dbService: DatabaseService | null = null;

  /** The shared client, fetched again if it is still missing. */
  protected async db(): Promise<DatabaseService> {
    if (!this.dbService) this.dbService = await DatabaseService.getInstance();
    return this.dbService;
  }
}

/**
 * A `getInstance` for a service class: the first call makes the one instance and sets its
 * `dbService` before answering; later calls answer the same instance. The instance is kept
 * before the client arrives, so calls that overlap the first one still share it.
 */
export function singleInstance<S extends DatabaseBackedService>(make: () => S): () => Promise<S> {
  let instance: S | null = null;
  return async () => {
    if (!instance) {
      const created = make();
      instance = created;
      created.dbService = await DatabaseService.getInstance();
    }
    return instance;
  };
}

/** Base of the controllers: the service, fetched through its getInstance on first use. */
export abstract class ServiceUser<S> {
  service: S | null = null;

  private readonly fetchService: () => Promise<S>;

  protected constructor(fetchService: () => Promise<S>) {
    this.fetchService = fetchService;
  }

  async getService(): Promise<S> {
    if (!this.service) this.service = await this.fetchService();
    return this.service;
  }
}
