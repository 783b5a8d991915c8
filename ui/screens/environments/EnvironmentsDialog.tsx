// The dialog where a project's variables are kept: the list of tables on the left (base variables,
// then each environment), the selected table on the right. It opens on the chosen environment
// (or the base variables when none is chosen). Every change goes through the environment
// controller at once; a failure is told in a toast with the controller's text, except a refused
// name, which stays under the name field being typed.
import { useCallback, useState } from "react";
import { environmentController, environmentStore, notify, type EnvironmentState } from "../../core";
import { ModalFrame } from "../shared/ModalFrame";
import { useStore } from "../shared/useStore";
import { DeleteEnvironmentConfirm } from "./DeleteEnvironmentConfirm";
import { EnvironmentList, type Naming } from "./EnvironmentList";
import { SecretsFileNotice } from "./SecretsFileNotice";
import { VariablesPane } from "./VariablesPane";

export interface EnvironmentsDialogProps {
  projectId: string;
  onClose: () => void;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function EnvironmentsDialog({ projectId, onClose }: EnvironmentsDialogProps) {
  const variables = useStore(
    environmentStore,
    useCallback((state: EnvironmentState) => state.variablesByProject[projectId], [projectId]),
  );
  const [selected, setSelected] = useState<string | null>(() => variables?.activeEnvironmentId ?? null);
  const [naming, setNaming] = useState<Naming>(null);
  const [deleting, setDeleting] = useState<string | null>(null);

  const environments = variables?.environments ?? [];
  const selectedEnvironment = environments.find((e) => e.id === selected);
  // An environment deleted elsewhere leaves the base variables selected.
  const shownId = selectedEnvironment ? selectedEnvironment.id : null;
  const toDelete = environments.find((e) => e.id === deleting);

  const select = (id: string | null) => {
    setSelected(id);
    setDeleting(null);
  };

  const create = async (name: string) => {
    const record = await environmentController.createEnvironment(projectId, name);
    setNaming(null);
    select(record.id);
  };

  const rename = async (id: string, name: string) => {
    await environmentController.renameEnvironment(projectId, id, name);
    setNaming(null);
  };

  const duplicate = (id: string) => {
    environmentController.duplicateEnvironment(projectId, id).then(
      (record) => select(record.id),
      (error: unknown) => {
        console.error("Failed to duplicate the environment:", error);
        notify.error("The environment could not be duplicated", errorText(error));
      },
    );
  };

  const remove = async (id: string) => {
    try {
      await environmentController.deleteEnvironment(projectId, id);
      setDeleting(null);
      if (selected === id) setSelected(null);
    } catch (error) {
      console.error("Failed to delete the environment:", error);
      notify.error("The environment could not be deleted", errorText(error));
    }
  };

  return (
    <ModalFrame title="Environments" onClose={onClose} compact size="large" closeOnEscape={toDelete === undefined}>
      {variables === undefined ? (
        <p className="py-10 text-center text-sm text-gray-600 dark:text-gray-300">Loading the variables…</p>
      ) : (
        <div className="flex h-[min(520px,calc(100vh-160px))] min-h-0 gap-5">
          <div className="flex w-64 shrink-0 flex-col border-r border-gray-200 pr-4 dark:border-gray-700">
            <EnvironmentList
              environments={environments}
              selected={shownId}
              onSelect={select}
              naming={naming}
              onNaming={setNaming}
              onCreate={create}
              onRename={rename}
              onDuplicate={duplicate}
              onDelete={(id) => {
                setSelected(id);
                setDeleting(id);
              }}
            />
          </div>
          <div className="flex min-w-0 flex-1 flex-col gap-3">
            <SecretsFileNotice variables={variables} />
            {toDelete ? (
              <DeleteEnvironmentConfirm
                environment={toDelete}
                onCancel={() => setDeleting(null)}
                onConfirm={() => remove(toDelete.id)}
              />
            ) : (
              <VariablesPane
                // A pane per table: leaving one writes its waiting edits, and the next starts afresh.
                key={shownId ?? "base"}
                projectId={projectId}
                environmentId={shownId}
                title={selectedEnvironment ? selectedEnvironment.name : "Base variables"}
                table={selectedEnvironment ? selectedEnvironment.table : variables.base}
              />
            )}
          </div>
        </div>
      )}
    </ModalFrame>
  );
}
