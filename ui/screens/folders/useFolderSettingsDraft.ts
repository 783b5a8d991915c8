// The folder view's local copy of the folder's settings, kept until Save. Its variables are held
// as the rows of the editor's key/value table, which has no "secret" column: a folder's values
// are stored as typed, and secrets belong in the base variables or an environment.
import { useCallback, useState } from "react";
import type { FolderRecord, FolderSettings, KeyValueRow, RequestAuth } from "../../core";

export interface FolderDraft {
  headers: KeyValueRow[];
  variables: KeyValueRow[];
  auth: RequestAuth;
}

export function draftOf(folder: FolderSettings): FolderDraft {
  return {
    headers: [...folder.headers],
    variables: folder.variables.map((row) => ({ key: row.key, value: row.value, active: row.enabled })),
    auth: folder.auth,
  };
}

export function settingsOf(draft: FolderDraft): FolderSettings {
  return {
    headers: draft.headers,
    variables: draft.variables.map((row) => ({ key: row.key, value: row.value, enabled: row.active, secret: false })),
    auth: draft.auth,
  };
}

export function useFolderSettingsDraft(folder: FolderRecord) {
  const [draft, setDraft] = useState(() => draftOf(folder));
  const update = useCallback(
    (changes: Partial<FolderDraft>) => setDraft((previous) => ({ ...previous, ...changes })),
    [],
  );
  return { draft, update };
}
