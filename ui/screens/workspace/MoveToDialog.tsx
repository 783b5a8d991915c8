// "Move to…": the keyboard's way to move a request or folder. It lists the top level and every
// folder of the project as a tree of choices, without the moved folder and the folders inside
// it (a folder cannot go into itself); the item goes last into the folder chosen.
import { useId, useMemo, useState } from "react";
import {
  buildTree,
  folderAndDescendants,
  folderController,
  notify,
  type FolderNode,
  type FolderRecord,
  type TreeItemRef,
  type TreeNode,
} from "../../core";
import { buttonRow, primaryButton, secondaryButton } from "../shared/formStyles";
import { FolderIcon, MoveToIcon } from "../shared/icons";
import { ModalFrame } from "../shared/ModalFrame";

export interface MoveToDialogProps {
  projectId: string;
  item: TreeItemRef;
  name: string;
  /** The folder the item is in now; null at the top level. */
  currentFolderId: string | null;
  folders: readonly FolderRecord[];
  onClose: () => void;
}

const TOP = "";

function choices(nodes: readonly TreeNode[], excluded: ReadonlySet<string>): FolderNode[] {
  return nodes.flatMap((node) =>
    node.kind === "folder" && !excluded.has(node.folder.id) ? [node, ...choices(node.children, excluded)] : [],
  );
}

export function MoveToDialog({ projectId, item, name, currentFolderId, folders, onClose }: MoveToDialogProps) {
  const group = useId();
  const [chosen, setChosen] = useState(currentFolderId ?? TOP);
  const [busy, setBusy] = useState(false);
  const options = useMemo(() => {
    const excluded = item.kind === "folder" ? folderAndDescendants(folders, item.id) : new Set<string>();
    return choices(buildTree(folders, []), excluded);
  }, [folders, item]);

  const move = async () => {
    setBusy(true);
    try {
      await folderController.moveItem(projectId, item, { place: "into", folderId: chosen === TOP ? null : chosen });
      onClose();
    } catch (error) {
      console.error("Failed to move:", error);
      notify.error(`"${name}" could not be moved`, error instanceof Error ? error.message : String(error));
      setBusy(false);
    }
  };

  const option = (value: string, label: string, depth: number) => (
    <label
      key={value}
      style={{ paddingLeft: `${8 + depth * 16}px` }}
      className="flex cursor-pointer items-center gap-2 rounded-lg py-1.5 pr-2 text-sm text-gray-700 hover:bg-gray-100 has-[:checked]:bg-blue-100 has-[:checked]:text-gray-900 dark:text-gray-300 dark:hover:bg-gray-700 dark:has-[:checked]:bg-blue-950 dark:has-[:checked]:text-gray-100"
    >
      <input
        type="radio"
        name={group}
        value={value}
        checked={chosen === value}
        onChange={() => setChosen(value)}
        className="accent-brand"
      />
      {value !== TOP && (
        <FolderIcon size={14} aria-hidden="true" className="shrink-0 text-amber-700 dark:text-amber-400" />
      )}
      <span className="truncate">{label}</span>
    </label>
  );

  return (
    <ModalFrame
      title={`Move "${name}"`}
      icon={<MoveToIcon size={22} aria-hidden="true" className="text-brand dark:text-blue-400" />}
      compact
      onClose={onClose}
      closeOnEscape={!busy}
    >
      <form
        onSubmit={(event) => {
          event.preventDefault();
          void move();
        }}
      >
        <fieldset className="mb-6">
          <legend className="mb-2 text-sm font-medium text-gray-700 dark:text-gray-300">Move to</legend>
          <div className="max-h-72 space-y-0.5 overflow-y-auto">
            {option(TOP, "Top level", 0)}
            {options.map((node) => option(node.folder.id, node.folder.name, node.depth + 1))}
          </div>
        </fieldset>
        <div className={buttonRow}>
          <button type="button" onClick={onClose} disabled={busy} className={secondaryButton}>
            Cancel
          </button>
          <button type="submit" disabled={busy || chosen === (currentFolderId ?? TOP)} className={primaryButton}>
            {busy ? "Moving..." : "Move"}
          </button>
        </div>
      </form>
    </ModalFrame>
  );
}
