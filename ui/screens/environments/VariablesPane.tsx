// The dialog's right side for the selected table: its title and what it is for, the rows (saved
// as they are typed, see useVariablesDraft) and the notes on them. A table that could not be read
// shows why instead of rows and cannot be changed, and neither can one whose secret values could
// not be read: a save would lose values the user never saw.
import type { VariablesTable as Table } from "../../core";
import { WarningIcon } from "../shared/icons";
import { useVariablesDraft } from "./useVariablesDraft";
import { variableNotes } from "./variableNotes";
import { VariablesTable } from "./VariablesTable";

export interface VariablesPaneProps {
  projectId: string;
  /** null for the base variables. */
  environmentId: string | null;
  title: string;
  table: Table;
}

export function VariablesPane({ projectId, environmentId, title, table }: VariablesPaneProps) {
  const { rows, edit } = useVariablesDraft(projectId, environmentId, table);
  const notes = variableNotes(table, rows);
  const about =
    environmentId === null
      ? "Used by every request of the project. A chosen environment's value for the same name wins."
      : `Used while "${title}" is the chosen environment, over the base variables.`;

  return (
    <section aria-label={`Variables of ${title}`} className="flex min-h-0 flex-1 flex-col">
      <h3 className="truncate text-base font-semibold text-gray-900 dark:text-white">{title}</h3>
      <p className="mb-3 text-sm text-gray-600 dark:text-gray-300">{about}</p>
      {table.unreadable !== null ? (
        <div
          role="status"
          className="flex items-start gap-2 rounded-lg bg-amber-50 px-4 py-3 text-sm text-amber-900 dark:bg-amber-900/30 dark:text-amber-200"
        >
          <WarningIcon size={16} aria-hidden="true" className="mt-0.5 shrink-0" />
          <p>
            {table.unreadable} It is left as it is
            {environmentId === null ? "." : "; the environment can still be deleted."}
          </p>
        </div>
      ) : (
        <div className="min-h-0 flex-1 overflow-y-auto">
          <VariablesTable
            label={`Variables of ${title}`}
            rows={rows}
            onChange={edit}
            readOnly={table.secretsError !== null}
          />
          {notes.length > 0 && (
            <ul aria-label="Notes on the variables" className="mt-3 space-y-1 text-sm">
              {notes.map((note) => (
                <li
                  key={note.text}
                  className={`flex items-start gap-2 ${note.kind === "problem" ? "text-red-700 dark:text-red-400" : "text-gray-700 dark:text-gray-300"}`}
                >
                  <WarningIcon size={14} aria-hidden="true" className="mt-0.5 shrink-0" />
                  {note.text}
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
    </section>
  );
}
