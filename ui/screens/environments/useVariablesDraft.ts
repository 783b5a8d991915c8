// The rows of the table being edited, saved as the user types: each edit waits SAVE_DELAY_MS for
// the next one, and whatever is still waiting is written at once when the table is left (another
// one selected, the dialog closed). Rows the store gets from elsewhere (the project's variables
// loaded again) replace the draft only while no edit of it waits, so a keystroke is never lost.
import { useCallback, useEffect, useRef, useState } from "react";
import { environmentController, notify, type VariableRow, type VariablesTable } from "../../core";

export const SAVE_DELAY_MS = 300;
export const SAVE_FAILED_TEXT = "The variables could not be saved";

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function useVariablesDraft(projectId: string, environmentId: string | null, table: VariablesTable) {
  const [rows, setRows] = useState<readonly VariableRow[]>(table.rows);
  const waiting = useRef<readonly VariableRow[] | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const flush = useCallback(() => {
    clearTimeout(timer.current);
    const pending = waiting.current;
    waiting.current = null;
    if (pending === null) return;
    environmentController.saveVariables(projectId, environmentId, pending).catch((error: unknown) => {
      console.error("Failed to save variables:", error);
      notify.error(SAVE_FAILED_TEXT, errorText(error));
    });
  }, [projectId, environmentId]);

  // Leaving the table (unmount, or another project or table given) writes what still waits.
  useEffect(() => flush, [flush]);

  useEffect(() => {
    if (waiting.current === null) setRows(table.rows);
  }, [table.rows]);

  const edit = useCallback(
    (next: VariableRow[]) => {
      setRows(next);
      waiting.current = next;
      clearTimeout(timer.current);
      timer.current = setTimeout(flush, SAVE_DELAY_MS);
    },
    [flush],
  );

  return { rows, edit };
}
