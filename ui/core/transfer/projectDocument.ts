// The neutral model every import reads into and every export writes from: one project as the
// program stores it (base variables, environments, and its tree of folders and requests), with
// no ids, no order keys and no database in sight. Items are in the order they are shown.

import type { RequestAuth } from "../requests/auth";
import type { KeyValueRow } from "../requests/keyValueRows";
import type { RequestSettingOverrides } from "../requests/requestSettings";
import type { RequestFields } from "../requests/types";
import type { VariableRow } from "../variables/variableScopes";

export interface ProjectDocument {
  name: string;
  description: string;
  /** The project's base variables. */
  variables: VariableRow[];
  environments: EnvironmentDocument[];
  items: ItemDocument[];
}

export interface EnvironmentDocument {
  name: string;
  variables: VariableRow[];
}

export type ItemDocument = FolderDocument | RequestDocument;

export interface FolderDocument {
  kind: "folder";
  name: string;
  /** Sent by every request inside, unless the request switches one off by name. */
  headers: KeyValueRow[];
  variables: VariableRow[];
  /** "inherit" asks the folder above (the top level gives none); "none" stops the search. */
  auth: RequestAuth;
  items: ItemDocument[];
}

export interface RequestDocument extends RequestFields {
  kind: "request";
  name: string;
  /** Headers inherited from folders that this request does not send, by lower-case name. */
  inheritedHeadersOff: string[];
  /** Its own time limit, certificate check and redirects; absent (or null each) = the app's. */
  settings?: RequestSettingOverrides;
}

export interface ItemCounts {
  folders: number;
  requests: number;
  environments: number;
}

/** What an import preview shows of a project: how many folders, requests and environments. */
export function countItems(doc: ProjectDocument): ItemCounts {
  let folders = 0;
  let requests = 0;
  // Folders are walked with a list rather than by recursion, so no tree is too deep to count.
  const pending: ItemDocument[] = [...doc.items];
  for (let item = pending.pop(); item !== undefined; item = pending.pop()) {
    if (item.kind === "request") requests++;
    else {
      folders++;
      pending.push(...item.items);
    }
  }
  return { folders, requests, environments: doc.environments.length };
}

/** Every folder and request with its place ("Folder / Sub / Request"), parents before children. */
export function* walkItems(
  items: readonly ItemDocument[],
  parentPlace = "",
): Generator<{ item: ItemDocument; place: string }> {
  const pending: Array<{ item: ItemDocument; place: string }> = [];
  const push = (list: readonly ItemDocument[], parent: string) => {
    for (let k = list.length - 1; k >= 0; k--)
      pending.push({ item: list[k], place: parent === "" ? list[k].name : `${parent} / ${list[k].name}` });
  };
  push(items, parentPlace);
  for (let next = pending.pop(); next !== undefined; next = pending.pop()) {
    yield next;
    if (next.item.kind === "folder") push(next.item.items, next.place);
  }
}
