// Tells the user, once, that secret values are kept in a file rather than in the desktop's
// Secret Service: the first time the dialog shows a project with a secret while the host keeps
// them in its fallback file. "Once" is kept in the settings (SECRETS_FILE_NOTICE_SETTING), so
// the notice stays until this dialog closes and is not shown again after that, not even after a
// restart. A project without secrets never asks the secret store, which may ask to be unlocked.
import { useCallback, useEffect, useState } from "react";
import {
  environmentController,
  environmentStore,
  settingsController,
  settingsStore,
  type EnvironmentState,
  type ProjectVariables,
  type SettingsState,
} from "../../core";
import { useStore } from "../shared/useStore";

export const SECRETS_FILE_NOTICE_SETTING = "secrets_file_notice_shown";

function holdsSecrets(variables: ProjectVariables): boolean {
  return [variables.base, ...variables.environments.map((e) => e.table)].some((table) =>
    table.rows.some((row) => row.secret),
  );
}

export function SecretsFileNotice({ variables }: { variables: ProjectVariables }) {
  const secretStore = useStore(
    environmentStore,
    useCallback((state: EnvironmentState) => state.secretStore, []),
  );
  const alreadyShown = useStore(
    settingsStore,
    useCallback((state: SettingsState) => state.settings[SECRETS_FILE_NOTICE_SETTING] === true, []),
  );
  const [path, setPath] = useState<string | null>(null);
  const hasSecrets = holdsSecrets(variables);

  useEffect(() => {
    if (!hasSecrets || secretStore !== null) return;
    environmentController
      .refreshSecretStore()
      .catch((error: unknown) => console.error("Failed to ask where secret values are kept:", error));
  }, [hasSecrets, secretStore]);

  useEffect(() => {
    if (path !== null || alreadyShown || !hasSecrets || secretStore?.store !== "file") return;
    setPath(secretStore.path);
    void settingsController.updateSetting(SECRETS_FILE_NOTICE_SETTING, true);
  }, [path, alreadyShown, hasSecrets, secretStore]);

  if (path === null) return null;
  return (
    <p
      role="status"
      className="rounded-lg bg-blue-50 px-4 py-3 text-sm text-blue-900 dark:bg-blue-900/30 dark:text-blue-100"
    >
      No Secret Service answered, so secret values are kept in <span className="font-mono break-all">{path}</span>,
      readable only by you.
    </p>
  );
}
