// A folder opened from the sidebar: what it lays on every request inside it, at any depth. Its
// headers, its authorization and its variables, each in a tab, kept until Save (the button, or
// Ctrl+S from anywhere in the window). The nearest folder wins: the Authorization tab says what
// "Inherit" would take from the folders above, and the Headers tab lists their headers too.
import { useCallback, useState } from "react";
import { countActiveRows, folderController, inheritedHeaderRows, notify, type FolderRecord } from "../../core";
import { AuthSection } from "../editor/auth/AuthSection";
import { InheritedHeaders } from "../editor/headers/InheritedHeaders";
import { KeyValueTable } from "../editor/keyvalue/KeyValueTable";
import { RequestSectionTabs } from "../editor/RequestSectionTabs";
import { SectionHeading } from "../editor/SectionHeading";
import { useSaveShortcut } from "../editor/useSaveShortcut";
import { FolderOpenIcon, SaveIcon, WarningIcon } from "../shared/icons";
import { useRequestContext } from "../shared/useRequestContext";
import { settingsOf, useFolderSettingsDraft } from "./useFolderSettingsDraft";

export const FOLDER_SAVED_TEXT = "Folder settings saved";
export const FOLDER_SAVE_FAILED_TEXT = "The folder settings could not be saved";

const sections = ["Headers", "Authorization", "Variables"] as const;

export function FolderSettingsView({ folder }: { folder: FolderRecord }) {
  const { draft, update } = useFolderSettingsDraft(folder);
  const [activeTab, setActiveTab] = useState<string>("Headers");
  // What the folder itself takes from the folders above it, and the variables its fields see.
  const { scopes, inheritance } = useRequestContext(folder.project_id, folder.parent_id);

  const save = async () => {
    try {
      await folderController.saveSettings(folder.project_id, folder.id, settingsOf(draft));
      notify.success(FOLDER_SAVED_TEXT);
    } catch (error) {
      notify.error(FOLDER_SAVE_FAILED_TEXT, error instanceof Error ? error.message : String(error));
    }
  };
  useSaveShortcut(() => void save());

  const setHeaders = useCallback((headers: typeof draft.headers) => update({ headers }), [update]);
  const setVariables = useCallback((variables: typeof draft.variables) => update({ variables }), [update]);

  const section = () => {
    switch (activeTab) {
      case "Authorization":
        return (
          <AuthSection
            auth={draft.auth}
            setAuth={(auth) => update({ auth })}
            scopes={scopes}
            inheritance={inheritance}
          />
        );
      case "Variables":
        return (
          <section aria-label="Variables">
            <SectionHeading
              title="Variables"
              hint="Used by every request in this folder, over the base and environment values; a folder inside wins over this one. Values are stored as typed: keep secrets in the base variables or an environment."
            />
            <KeyValueTable
              label="Folder variables"
              rows={draft.variables}
              onChange={setVariables}
              keyPlaceholder="Name"
              scopes={scopes}
            />
          </section>
        );
      default:
        return (
          <section aria-label="Headers">
            <SectionHeading
              title="Headers"
              hint="Sent with every request in this folder. A request's own header of the same name wins, and a request can switch one off."
            />
            <KeyValueTable
              label="Folder headers"
              rows={draft.headers}
              onChange={setHeaders}
              keyPlaceholder="Header"
              scopes={scopes}
            />
            <InheritedHeaders rows={inheritedHeaderRows({ headers: draft.headers }, inheritance)} />
          </section>
        );
    }
  };

  return (
    <div data-testid="folder-settings" className="flex h-full min-h-0 flex-col bg-white dark:bg-gray-900">
      <div className="flex items-center gap-3 border-b border-gray-200 px-4 py-3 dark:border-gray-800">
        <FolderOpenIcon size={20} aria-hidden="true" className="shrink-0 text-amber-700 dark:text-amber-400" />
        <div className="min-w-0 flex-1">
          <h2 className="truncate text-base font-semibold text-gray-900 dark:text-white">{folder.name}</h2>
          <p className="text-xs text-gray-500 dark:text-gray-400">Folder settings, for every request inside it</p>
        </div>
        <button
          type="button"
          onClick={() => void save()}
          disabled={folder.unreadable !== null}
          className="flex shrink-0 items-center gap-2 rounded-lg bg-brand px-4 py-2 text-sm font-medium text-white transition-colors enabled:hover:bg-brand/90 disabled:cursor-not-allowed disabled:opacity-50"
        >
          <SaveIcon size={16} aria-hidden="true" />
          Save
        </button>
      </div>
      {folder.unreadable !== null ? (
        <div
          role="status"
          className="m-4 flex items-start gap-2 rounded-lg bg-amber-50 px-4 py-3 text-sm text-amber-900 dark:bg-amber-900/30 dark:text-amber-200"
        >
          <WarningIcon size={16} aria-hidden="true" className="mt-0.5 shrink-0" />
          <p>
            {folder.unreadable} They are left as they are, and the requests inside inherit nothing from this folder.
          </p>
        </div>
      ) : (
        <>
          <RequestSectionTabs
            sections={sections}
            label="Folder sections"
            activeTab={activeTab}
            setActiveTab={setActiveTab}
            counts={{ Headers: countActiveRows(draft.headers), Variables: countActiveRows(draft.variables) }}
          />
          <div key={activeTab} data-testid="folder-section" className="min-h-0 flex-1 overflow-y-auto p-4">
            {section()}
          </div>
        </>
      )}
    </div>
  );
}
