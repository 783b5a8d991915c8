// What a request resolves against where it sits: the project's scopes of variables with its
// folders' after them, and what its folders give it (headers, auth). Both keep their identity
// while the folders and the project's variables are unchanged, so fields that colour `{{name}}`
// redraw only when something they show has changed.
import { useCallback, useMemo } from "react";
import {
  folderStore,
  inheritanceFor,
  scopesWithFolders,
  type FolderRecord,
  type FolderState,
  type Inheritance,
  type VariableScope,
} from "../../core";
import { useStore } from "./useStore";
import { useVariableScopes } from "./useVariableScopes";

const NO_FOLDERS: readonly FolderRecord[] = Object.freeze([]);

export interface RequestContext {
  scopes: readonly VariableScope[];
  inheritance: Inheritance;
}

/** What an item inside `folderId` (null: the top level) inherits from the folders around it. */
export function useInheritance(projectId: string, folderId: string | null | undefined): Inheritance {
  const folders = useStore(
    folderStore,
    useCallback((state: FolderState) => state.foldersByProject[projectId] ?? NO_FOLDERS, [projectId]),
  );
  return useMemo(() => inheritanceFor(folders, folderId), [folders, folderId]);
}

export function useRequestContext(projectId: string, folderId: string | null | undefined): RequestContext {
  const projectScopes = useVariableScopes(projectId);
  const inheritance = useInheritance(projectId, folderId);
  const scopes = useMemo(() => scopesWithFolders(projectScopes, inheritance), [projectScopes, inheritance]);
  return useMemo(() => ({ scopes, inheritance }), [scopes, inheritance]);
}
