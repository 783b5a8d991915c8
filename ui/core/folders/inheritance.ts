// What a request inherits from the folders around it: their headers, their auth and their
// variables, the nearest folder winning. Headers are matched by name in any case; an inner
// folder's header replaces an outer one of the same name. A request whose auth is "inherit"
// takes the nearest folder auth that is not "inherit" itself; a folder set to "No Auth" stops the
// search there, and the top level gives no auth. A folder whose settings could not be read adds
// nothing, and a loop of parents (only a damaged file holds one) is cut where it is met.

import { INHERIT_AUTH, NO_AUTH, type RequestAuth } from "../requests/auth";
import type { VariableScope } from "../variables/variableScopes";
import type { FolderRecord } from "./types";

export interface InheritedHeader {
  key: string;
  value: string;
  /** The folder that sets it: shown beside it, so the user knows where to change it. */
  folderName: string;
}

export interface Inheritance {
  /** One per name, outermost folder first. */
  headers: readonly InheritedHeader[];
  /** The auth a request set to "inherit" sends, and the folder it comes from (null: none sets one). */
  auth: RequestAuth;
  authFrom: string | null;
  /** One scope per folder with variables, outermost first: a later scope wins. */
  scopes: readonly VariableScope[];
}

export const NO_INHERITANCE: Inheritance = Object.freeze({
  headers: Object.freeze([]),
  auth: NO_AUTH,
  authFrom: null,
  scopes: Object.freeze([]),
});

export const headerName = (key: string) => key.trim().toLowerCase();

/** The folders from `folderId` up to the top level, nearest first. */
function chainOf(folders: ReadonlyMap<string, FolderRecord>, folderId: string | null | undefined): FolderRecord[] {
  const chain: FolderRecord[] = [];
  const seen = new Set<string>();
  for (let id = folderId ?? null; id !== null && !seen.has(id);) {
    const folder = folders.get(id);
    if (!folder) break;
    seen.add(id);
    chain.push(folder);
    id = folder.parent_id;
  }
  return chain;
}

function inheritanceOf(chain: readonly FolderRecord[]): Inheritance {
  const usable = chain.filter((folder) => folder.unreadable === null);
  if (usable.length === 0) return NO_INHERITANCE;

  let auth: RequestAuth = NO_AUTH;
  let authFrom: string | null = null;
  const setter = usable.find((folder) => folder.auth.type !== INHERIT_AUTH.type);
  if (setter) {
    auth = setter.auth;
    authFrom = setter.name;
  }

  const outermostFirst = [...usable].reverse();
  const byName = new Map<string, InheritedHeader>();
  for (const folder of outermostFirst) {
    for (const row of folder.headers) {
      const name = headerName(row.key);
      if (!row.active || name === "") continue;
      // Deleted first, so a replaced header takes the place of the folder that replaced it.
      byName.delete(name);
      byName.set(name, { key: row.key.trim(), value: row.value, folderName: folder.name });
    }
  }
  const scopes = outermostFirst
    .filter((folder) => folder.variables.length > 0)
    .map((folder) => ({ source: folder.name, variables: folder.variables }));
  return { headers: [...byName.values()], auth, authFrom, scopes };
}

// Worked out once per folder list (the store's snapshot, never changed in place) and folder, so
// every row, field and send of one folder shares one object.
interface Worked {
  byId: ReadonlyMap<string, FolderRecord>;
  perFolder: Map<string, Inheritance>;
}
const cache = new WeakMap<readonly FolderRecord[], Worked>();

/** What a request in `folderId` (null or undefined: the top level) inherits. */
export function inheritanceFor(folders: readonly FolderRecord[], folderId: string | null | undefined): Inheritance {
  if (folderId == null) return NO_INHERITANCE;
  let worked = cache.get(folders);
  if (!worked) {
    worked = { byId: new Map(folders.map((folder) => [folder.id, folder])), perFolder: new Map() };
    cache.set(folders, worked);
  }
  let found = worked.perFolder.get(folderId);
  if (!found) {
    found = inheritanceOf(chainOf(worked.byId, folderId));
    worked.perFolder.set(folderId, found);
  }
  return found;
}

const withFolders = new WeakMap<readonly VariableScope[], WeakMap<Inheritance, readonly VariableScope[]>>();

/** The project's scopes with the folders' after them, the same array for the same inputs. */
export function scopesWithFolders(
  scopes: readonly VariableScope[],
  inheritance: Inheritance,
): readonly VariableScope[] {
  if (inheritance.scopes.length === 0) return scopes;
  let perInheritance = withFolders.get(scopes);
  if (!perInheritance) {
    perInheritance = new WeakMap();
    withFolders.set(scopes, perInheritance);
  }
  let combined = perInheritance.get(inheritance);
  if (!combined) {
    combined = Object.freeze([...scopes, ...inheritance.scopes]);
    perInheritance.set(inheritance, combined);
  }
  return combined;
}
