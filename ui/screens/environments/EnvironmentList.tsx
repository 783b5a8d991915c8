// The dialog's left column: "Base variables" first, then each environment in the order they were
// made, each with its rename, duplicate and delete buttons, and the button that names a new one
// in place at the end of the list. An environment whose table cannot be read is marked so here.
import type { EnvironmentRecord } from "../../core";
import { CopyIcon, DeleteIcon, NewProjectIcon, RenameIcon, WarningIcon } from "../shared/icons";
import { EnvironmentNameField } from "./EnvironmentNameField";

/** Which name is being typed: a new environment's, or an existing one's new name. */
export type Naming = { mode: "create" } | { mode: "rename"; id: string } | null;

export interface EnvironmentListProps {
  environments: readonly EnvironmentRecord[];
  /** The selected table: an environment's id, or null for the base variables. */
  selected: string | null;
  onSelect: (id: string | null) => void;
  naming: Naming;
  onNaming: (naming: Naming) => void;
  onCreate: (name: string) => Promise<void>;
  onRename: (id: string, name: string) => Promise<void>;
  onDuplicate: (id: string) => void;
  onDelete: (id: string) => void;
}

const rowLook = "flex w-full min-w-0 items-center gap-2 rounded-lg px-3 py-2 text-left text-sm transition-colors";
const selectedLook = "bg-blue-100 font-medium text-gray-900 dark:bg-blue-900/40 dark:text-white";
const idleLook = "text-gray-700 hover:bg-gray-100 dark:text-gray-200 dark:hover:bg-gray-700/50";
const focusLook = "focus-visible:ring-2 focus-visible:ring-blue-500 focus-visible:outline-none";
const actionLook = `shrink-0 rounded p-1 text-gray-500 transition-colors hover:bg-gray-200 hover:text-gray-800 dark:text-gray-400 dark:hover:bg-gray-700 dark:hover:text-white ${focusLook}`;

export function EnvironmentList({
  environments,
  selected,
  onSelect,
  naming,
  onNaming,
  onCreate,
  onRename,
  onDuplicate,
  onDelete,
}: EnvironmentListProps) {
  const cancel = () => onNaming(null);
  return (
    <nav aria-label="Variable tables" className="flex min-h-0 flex-col">
      <ul className="min-h-0 flex-1 space-y-1 overflow-y-auto p-1">
        <li>
          <button
            type="button"
            aria-current={selected === null ? "true" : undefined}
            onClick={() => onSelect(null)}
            className={`${rowLook} ${focusLook} ${selected === null ? selectedLook : idleLook}`}
          >
            Base variables
          </button>
        </li>
        {environments.map((environment) =>
          naming?.mode === "rename" && naming.id === environment.id ? (
            <li key={environment.id}>
              <EnvironmentNameField
                label={`New name for ${environment.name}`}
                initial={environment.name}
                onSubmit={(name) => onRename(environment.id, name)}
                onCancel={cancel}
              />
            </li>
          ) : (
            <li key={environment.id} className="flex items-center gap-0.5">
              <button
                type="button"
                aria-current={selected === environment.id ? "true" : undefined}
                onClick={() => onSelect(environment.id)}
                className={`${rowLook} ${focusLook} flex-1 ${selected === environment.id ? selectedLook : idleLook}`}
              >
                <span className="truncate">{environment.name}</span>
                {environment.table.unreadable && (
                  <span className="ml-auto flex shrink-0 items-center gap-1 text-xs text-amber-800 dark:text-amber-300">
                    <WarningIcon size={12} aria-hidden="true" />
                    unreadable
                  </span>
                )}
              </button>
              <button
                type="button"
                aria-label={`Rename ${environment.name}`}
                title="Rename"
                onClick={() => onNaming({ mode: "rename", id: environment.id })}
                className={actionLook}
              >
                <RenameIcon size={14} aria-hidden="true" />
              </button>
              <button
                type="button"
                aria-label={`Duplicate ${environment.name}`}
                title="Duplicate"
                onClick={() => onDuplicate(environment.id)}
                className={actionLook}
              >
                <CopyIcon size={14} aria-hidden="true" />
              </button>
              <button
                type="button"
                aria-label={`Delete ${environment.name}`}
                title="Delete"
                onClick={() => onDelete(environment.id)}
                className={`${actionLook} hover:text-red-700 dark:hover:text-red-400`}
              >
                <DeleteIcon size={14} aria-hidden="true" />
              </button>
            </li>
          ),
        )}
        {naming?.mode === "create" && (
          <li>
            <EnvironmentNameField label="New environment name" onSubmit={onCreate} onCancel={cancel} />
          </li>
        )}
      </ul>
      <button
        type="button"
        onClick={() => onNaming({ mode: "create" })}
        className={`mt-2 flex items-center justify-center gap-2 rounded-lg border border-dashed border-gray-500 px-3 py-2 text-sm font-medium text-gray-700 transition-colors hover:bg-gray-100 dark:text-gray-200 dark:hover:bg-gray-700/50 ${focusLook}`}
      >
        <NewProjectIcon size={14} aria-hidden="true" />
        New environment
      </button>
    </nav>
  );
}
