// The scopes of variables the project's requests resolve against now (base, then the active
// environment), kept while the project's variables are unchanged, so views that colour or
// resolve `{{name}}` redraw only when a table or the active environment changes.
import { useCallback, useMemo } from "react";
import { activeScopes, environmentStore, type EnvironmentState, type VariableScope } from "../../core";
import { useStore } from "./useStore";

export function useVariableScopes(projectId: string): readonly VariableScope[] {
  const variables = useStore(
    environmentStore,
    useCallback((state: EnvironmentState) => state.variablesByProject[projectId], [projectId]),
  );
  return useMemo(() => activeScopes(variables), [variables]);
}
