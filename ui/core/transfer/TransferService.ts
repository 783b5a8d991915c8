// The database side of import and export: an imported project written in one batch (one
// transaction, so it lands whole or not at all), and a stored project read back whole, through
// the services that own each table.

import { DatabaseBackedService, singleInstance } from "../db/DatabaseBackedService";
import type { BatchStatement } from "../db/SqlClient";
import { EnvironmentService } from "../environments/EnvironmentService";
import { FolderService } from "../folders/FolderService";
import type { Project } from "../projects/types";
import { withParts } from "../requests/requestParts";
import { RequestService } from "../requests/RequestService";
import type { StoredProject } from "./projectFromStore";

export class TransferService extends DatabaseBackedService {
  static readonly getInstance = singleInstance(() => new TransferService());

  async writeProjects(statements: readonly BatchStatement[]): Promise<void> {
    await (await this.db()).batch(statements);
  }

  async readProject(project: Pick<Project, "uid" | "name" | "description">): Promise<StoredProject> {
    const [folderService, requestService, environmentService] = await Promise.all([
      FolderService.getInstance(),
      RequestService.getInstance(),
      EnvironmentService.getInstance(),
    ]);
    const [folders, requests, parts, base, environments] = await Promise.all([
      folderService.getFolders(project.uid),
      requestService.getRequests(project.uid),
      requestService.getRequestParts(project.uid),
      environmentService.getProjectVariables(project.uid),
      environmentService.getEnvironments(project.uid),
    ]);
    return {
      name: project.name,
      description: project.description ?? "",
      folders,
      requests: withParts(requests, parts),
      baseVariables: base?.variables ?? null,
      environments,
    };
  }
}
