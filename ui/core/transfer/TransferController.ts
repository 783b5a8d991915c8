// What the screens call to import and export projects. An import reads the chosen (or dropped)
// files, shows what they hold, and on the user's word writes every project they hold in one
// transaction; secret values then go to the secret store, never into the database. An export
// reads the stored project, says what it leaves out and which credentials travel with it, and
// writes the file where the user chooses.

import { invoke } from "../bridge/invoke";
import { ServiceUser } from "../db/DatabaseBackedService";
import { secretsClient } from "../environments/SecretsClient";
import { newId, nowIso } from "../ids";
import { workspaceStore, type WorkspaceStore } from "../projects/WorkspaceStore";
import type { Project } from "../projects/types";
import { bytesFromBase64 } from "./base64";
import { exportNotices, type ExportNotices } from "./exportNotices";
import { importStatements, type ImportedSecrets } from "./importStatements";
import { ImportError, type Loss } from "./importErrors";
import { exportOstrelan } from "./ostrelanFormat";
import type { ImportFile } from "./parseImport";
import { parseOffThread } from "./parseOffThread";
import { exportPostman } from "./postmanExport";
import { countItems, type ProjectDocument } from "./projectDocument";
import { projectFromStore } from "./projectFromStore";
import { TransferService } from "./TransferService";
import { transferStore, type ImportedProjectReport, type TransferStore } from "./TransferStore";

export type ExportFormat = "ostrelan" | "postman";

/** A project read for export, with what the user is told before it is written. */
export interface PreparedExport {
  doc: ProjectDocument;
  notices: ExportNotices;
  /** What a Postman collection cannot hold of this project (folder variables, say). */
  postmanLeftOut: Loss[];
}

/** Where an export went: the file, and its companions (a Postman export's environments). */
export interface SavedExport {
  path: string;
  companions: string[];
}

interface ChosenFile {
  name: string;
  bytes: string;
}

function message(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === "string" ? error : String(error);
}

/** "Weather API" → "Weather API" with the characters file names cannot hold replaced. */
export function fileNameFor(name: string): string {
  const cleaned = name.replace(/[/\\:*?"<>|\u0000-\u001f]/g, "-").trim();
  return cleaned === "" || cleaned === "." || cleaned === ".." ? "project" : cleaned;
}

export class TransferController extends ServiceUser<TransferService> {
  constructor(
    private readonly store: TransferStore,
    private readonly workspace: WorkspaceStore,
  ) {
    super(TransferService.getInstance);
  }

  /** Asks for files with the desktop's dialog and reads them; a cancelled dialog changes nothing. */
  async chooseFiles(): Promise<void> {
    let chosen: ChosenFile[] | null;
    try {
      chosen = await invoke<ChosenFile[] | null>("plugin:files|choose_import");
    } catch (error) {
      this.store.setImport({ step: "failed", fileNames: [], message: message(error) });
      return;
    }
    if (chosen === null || chosen.length === 0) return;
    await this.openFiles(chosen.map((file) => ({ name: file.name, bytes: bytesFromBase64(file.bytes) })));
  }

  /** Reads the files (chosen, or dropped onto the window) and shows what they hold. */
  async openFiles(files: readonly ImportFile[]): Promise<void> {
    const fileNames = files.map((file) => file.name);
    this.store.setImport({ step: "reading", fileNames });
    try {
      const result = await parseOffThread(files);
      this.store.setImport({ step: "preview", fileNames, result });
    } catch (error) {
      if (!(error instanceof ImportError)) console.error("Failed to read the import:", error);
      this.store.setImport({ step: "failed", fileNames, message: message(error) });
    }
  }

  /** Writes every project of the preview, all in one transaction, then their secret values. */
  async confirmImport(iconColor: () => string): Promise<void> {
    const state = this.store.getSnapshot().import;
    if (state.step !== "preview") return;
    const { result, fileNames } = state;
    this.store.setImport({ step: "importing", fileNames, result });
    const reports: ImportedProjectReport[] = [];
    const secrets: Array<{ projectId: string; scopes: ImportedSecrets[] }> = [];
    const statements = result.projects.flatMap((doc) => {
      const project: Project = {
        uid: newId(),
        name: doc.name,
        description: doc.description,
        iconColor: iconColor(),
        lastOpenAt: nowIso(),
      };
      const write = importStatements(doc, project);
      reports.push({ project, counts: countItems(doc) });
      secrets.push({ projectId: project.uid, scopes: write.secrets });
      return write.statements;
    });
    try {
      await (await this.getService()).writeProjects(statements);
    } catch (error) {
      console.error("Failed to import:", error);
      this.store.setImport({ step: "failed", fileNames, message: `Nothing was imported: ${message(error)}` });
      return;
    }
    for (const { project } of [...reports].reverse()) this.workspace.addProject(project);
    const secretsError = await this.storeSecrets(secrets);
    this.store.setImport({ step: "done", projects: reports, notBrought: result.notBrought, secretsError });
  }

  private async storeSecrets(secrets: ReadonlyArray<{ projectId: string; scopes: ImportedSecrets[] }>) {
    try {
      for (const { projectId, scopes } of secrets) {
        for (const scope of scopes) await secretsClient.replace(projectId, scope.environmentId, scope.values);
      }
      return null;
    } catch (error) {
      console.error("Failed to store the imported secret values:", error);
      return message(error);
    }
  }

  closeImport(): void {
    this.store.setImport({ step: "closed" });
  }

  /** The stored project as a document, and what the user should know before it leaves. */
  async prepareExport(project: Project): Promise<PreparedExport> {
    const stored = await (await this.getService()).readProject(project);
    const doc = projectFromStore(stored);
    return { doc, notices: exportNotices(doc), postmanLeftOut: exportPostman(doc).leftOut };
  }

  /** Writes the export where the user chooses; null when the dialog was cancelled. */
  async saveExport(doc: ProjectDocument, format: ExportFormat): Promise<SavedExport | null> {
    const base = fileNameFor(doc.name);
    if (format === "ostrelan") {
      return invoke<SavedExport | null>("plugin:files|save_export", {
        suggested_name: `${base}.ostrelan.json`,
        text: exportOstrelan(doc),
      });
    }
    const postman = exportPostman(doc);
    return invoke<SavedExport | null>("plugin:files|save_export", {
      suggested_name: `${base}.postman_collection.json`,
      text: postman.collection,
      companions: postman.environments.map((environment) => ({
        name: `${base} - ${fileNameFor(environment.name)}.postman_environment.json`,
        text: environment.text,
      })),
    });
  }
}

export const transferController = new TransferController(transferStore, workspaceStore);
