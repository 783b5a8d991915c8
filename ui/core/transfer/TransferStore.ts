// Where an import stands, for the import dialog: the files being read, the preview of what they
// hold, the write, and the report once the projects are in (or why nothing was written).

import type { ItemCounts } from "./projectDocument";
import type { Project } from "../projects/types";
import type { Loss } from "./importErrors";
import type { ImportResult } from "./parseImport";
import { ObservableStore } from "../store/ObservableStore";

export interface ImportedProjectReport {
  project: Project;
  counts: ItemCounts;
}

export type ImportState =
  | { step: "closed" }
  | { step: "reading"; fileNames: readonly string[] }
  | { step: "preview"; fileNames: readonly string[]; result: ImportResult }
  | { step: "importing"; fileNames: readonly string[]; result: ImportResult }
  | {
      step: "done";
      projects: readonly ImportedProjectReport[];
      notBrought: readonly Loss[];
      /** Why the secret values could not be stored, when they could not; the projects are in. */
      secretsError: string | null;
    }
  /** Nothing was written; `message` says why. */
  | { step: "failed"; fileNames: readonly string[]; message: string };

export class TransferStore extends ObservableStore<{ import: ImportState }> {
  constructor() {
    super({ import: { step: "closed" } });
  }

  setImport(state: ImportState): void {
    this.replace({ import: state });
  }
}

export const transferStore = new TransferStore();
