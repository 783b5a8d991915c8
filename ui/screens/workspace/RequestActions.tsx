// What a request row can do besides being selected: the entries of its menu (Rename, Duplicate,
// Delete), its name typed in place, and the keys F2 (rename) and Delete (ask to delete) for the
// selected request while the focus is in the list. The sidebar puts the provider around its list,
// so every row that shows a request has them, however the list is laid out; a row outside a
// provider is a plain row. The question before a delete is drawn by the provider.
import { createContext, useCallback, useContext, useMemo, useState, type KeyboardEvent, type ReactNode } from "react";
import { notify, requestController, type RequestRecord } from "../../core";
import { CopyIcon, DeleteIcon, RenameIcon } from "../shared/icons";
import { DeleteRequestDialog } from "./DeleteRequestDialog";
import type { RowMenuItem } from "./RequestRowMenu";

export const DUPLICATE_FAILED_TEXT = "The request could not be duplicated";

export interface RequestActions {
  /** The entries of the request's menu, in order. */
  menuItems: (request: RequestRecord) => RowMenuItem[];
  /** The request whose name is being typed in place, if any. */
  renamingId: string | null;
  /** Writes the new name; rejects with the text to show when it is refused or fails. */
  rename: (request: RequestRecord, name: string) => Promise<void>;
  stopRenaming: () => void;
  /** For a key pressed on a row: F2 and Delete act on the selected request. */
  onListKeyDown: (event: KeyboardEvent) => void;
}

const RequestActionsContext = createContext<RequestActions | null>(null);

export function useRequestActions(): RequestActions | null {
  return useContext(RequestActionsContext);
}

export interface RequestActionsProviderProps {
  projectId: string;
  /** The requests the list shows, to find the selected one among. */
  requests: readonly RequestRecord[];
  activeRequestId: string | null;
  onSelectRequest: (request: RequestRecord) => void;
  /** Told after a request is deleted, so a view showing it can let it go. */
  onRequestDeleted?: (request: RequestRecord) => void;
  /** Entries put before Delete in every row's menu. */
  moreMenuItems?: (request: RequestRecord) => RowMenuItem[];
  children: ReactNode;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

// Keys typed into a field are the field's: F2 or Delete there never acts on the list.
function isTextField(target: EventTarget): boolean {
  return target instanceof HTMLElement && (target.isContentEditable || target.matches("input, textarea, select"));
}

const isDialogOpen = () => document.querySelector('[aria-modal="true"]') !== null;

export function RequestActionsProvider({
  projectId,
  requests,
  activeRequestId,
  onSelectRequest,
  onRequestDeleted,
  moreMenuItems,
  children,
}: RequestActionsProviderProps) {
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<RequestRecord | null>(null);

  const duplicate = useCallback(
    async (request: RequestRecord) => {
      try {
        onSelectRequest(await requestController.duplicateRequest(request.id, projectId));
      } catch (error) {
        notify.error(DUPLICATE_FAILED_TEXT, errorText(error));
      }
    },
    [projectId, onSelectRequest],
  );

  const menuItems = useCallback(
    (request: RequestRecord): RowMenuItem[] => [
      {
        label: "Rename",
        icon: RenameIcon,
        shortcut: { shown: "F2", keys: "F2" },
        onSelect: () => setRenamingId(request.id),
      },
      { label: "Duplicate", icon: CopyIcon, onSelect: () => void duplicate(request) },
      ...(moreMenuItems?.(request) ?? []),
      {
        label: "Delete",
        icon: DeleteIcon,
        shortcut: { shown: "Del", keys: "Delete" },
        destructive: true,
        onSelect: () => setDeleting(request),
      },
    ],
    [duplicate, moreMenuItems],
  );

  const onListKeyDown = useCallback(
    (event: KeyboardEvent) => {
      if (event.key !== "F2" && event.key !== "Delete") return;
      if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
      if (isTextField(event.target) || isDialogOpen()) return;
      const selected = requests.find((request) => request.id === activeRequestId);
      if (!selected) return;
      event.preventDefault();
      if (event.key === "F2") setRenamingId(selected.id);
      else setDeleting(selected);
    },
    [requests, activeRequestId],
  );

  const actions = useMemo<RequestActions>(
    () => ({
      menuItems,
      renamingId,
      rename: async (request, name) => {
        await requestController.renameRequest(request.id, request.project_id, name);
      },
      stopRenaming: () => setRenamingId(null),
      onListKeyDown,
    }),
    [menuItems, renamingId, onListKeyDown],
  );

  const closeQuestion = useCallback(() => setDeleting(null), []);

  return (
    <RequestActionsContext.Provider value={actions}>
      {children}
      <DeleteRequestDialog
        request={deleting}
        onClose={closeQuestion}
        onDeleted={(request) => {
          if (renamingId === request.id) setRenamingId(null);
          onRequestDeleted?.(request);
        }}
      />
    </RequestActionsContext.Provider>
  );
}
