// The project's environment at the top of the request sidebar: which one the requests resolve
// against now ("No environment", or one of the project's), and, as the list's last entry, the way
// into the dialog where they are kept: one control for everything about environments, as wide as
// the sidebar allows, so long names and that entry fit on one line. Choosing writes the choice at once, so it is the same after a restart. An
// environment whose table cannot be read is listed, marked, and can be chosen: it then adds
// nothing, as the resolver skips it.
import { useCallback, useMemo, useState } from "react";
import { environmentController, environmentStore, notify, type EnvironmentState } from "../../core";
import { DropdownSelect, type DropdownOption } from "../shared/DropdownSelect";
import { useStore } from "../shared/useStore";
import { EnvironmentsDialog } from "./EnvironmentsDialog";

export const NO_ENVIRONMENT = "No environment";
export const MANAGE_ENVIRONMENTS = "Manage environments…";
// Option values: an environment's id is never empty and never starts with a space.
const NONE_VALUE = "";
const MANAGE_VALUE = " manage";

const unreadableLook = "text-amber-800 dark:text-amber-300";
const manageLook = "border-t border-gray-200 text-blue-700 dark:border-gray-700 dark:text-blue-300";

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function EnvironmentPicker({ projectId }: { projectId: string }) {
  const variables = useStore(
    environmentStore,
    useCallback((state: EnvironmentState) => state.variablesByProject[projectId], [projectId]),
  );
  const [isDialogOpen, setIsDialogOpen] = useState(false);

  const options = useMemo<DropdownOption[]>(
    () => [
      { label: NO_ENVIRONMENT, value: NONE_VALUE },
      ...(variables?.environments ?? []).map((environment) =>
        environment.table.unreadable
          ? { label: `${environment.name} (unreadable)`, value: environment.id, className: unreadableLook }
          : { label: environment.name, value: environment.id },
      ),
      { label: MANAGE_ENVIRONMENTS, value: MANAGE_VALUE, className: manageLook },
    ],
    [variables],
  );
  const active = variables?.environments.some((e) => e.id === variables.activeEnvironmentId)
    ? (variables.activeEnvironmentId ?? NONE_VALUE)
    : NONE_VALUE;

  const choose = (value: string) => {
    if (value === MANAGE_VALUE) {
      setIsDialogOpen(true);
      return;
    }
    if (value === active) return;
    environmentController
      .setActiveEnvironment(projectId, value === NONE_VALUE ? null : value)
      .catch((error: unknown) => {
        console.error("Failed to choose the environment:", error);
        notify.error("The environment could not be chosen", errorText(error));
      });
  };

  return (
    <>
      <DropdownSelect
        value={active}
        onChange={choose}
        options={options}
        ariaLabel="Environment"
        compact
        className="w-full"
      />
      {isDialogOpen && <EnvironmentsDialog projectId={projectId} onClose={() => setIsDialogOpen(false)} />}
    </>
  );
}
