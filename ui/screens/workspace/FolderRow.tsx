// One folder in the sidebar's tree: a chevron that shows whether it is open, the folder icon and
// its name. A click opens or closes it; F2 renames it and Delete asks to delete it. While it is
// renamed, its name is a field: Enter keeps the typed name, Escape keeps the one it had.
import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import type { FolderRecord } from "../../core";
import { CollapsedIcon, ExpandedIcon, FolderIcon, FolderOpenIcon } from "../shared/icons";

export interface FolderRowProps {
  folder: FolderRecord;
  isOpen: boolean;
  /** New requests and folders go into it. */
  isSelected: boolean;
  isEditing: boolean;
  onToggle: (folder: FolderRecord) => void;
  onStartRename: (folder: FolderRecord) => void;
  onDelete: (folder: FolderRecord) => void;
  /** Resolves once the name is stored; rejects (and the field stays) when it is refused. */
  onRename: (folder: FolderRecord, name: string) => Promise<void>;
  onEndRename: () => void;
  /** The row's menu button, drawn at its right. */
  menu?: ReactNode;
}

const frameLook = "flex w-full items-center rounded-lg text-sm transition-colors";
const selectedLook = "bg-gray-200 font-semibold text-gray-800 dark:bg-gray-800 dark:text-gray-200";
const idleLook = "text-gray-700 hover:bg-gray-200 dark:text-gray-300 dark:hover:bg-gray-800";

export function FolderRow(props: FolderRowProps) {
  const { folder, isOpen, isSelected, isEditing, onToggle, onStartRename, onDelete, menu } = props;
  const Chevron = isOpen ? ExpandedIcon : CollapsedIcon;
  const Icon = isOpen ? FolderOpenIcon : FolderIcon;

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "F2") onStartRename(folder);
    else if (event.key === "Delete") onDelete(folder);
    else return;
    event.preventDefault();
  };

  return (
    <div className={`${frameLook} ${isSelected ? selectedLook : idleLook}`}>
      {isEditing ? (
        <div className="flex min-w-0 flex-1 items-center gap-1.5 p-1">
          <Chevron size={14} aria-hidden="true" className="ml-1 shrink-0" />
          <Icon size={16} aria-hidden="true" className="shrink-0 text-amber-700 dark:text-amber-400" />
          <NameField {...props} />
        </div>
      ) : (
        <button
          type="button"
          aria-expanded={isOpen}
          data-folder-id={folder.id}
          onClick={() => onToggle(folder)}
          onKeyDown={onKeyDown}
          className="flex min-w-0 flex-1 cursor-pointer items-center gap-1.5 rounded-lg p-2 text-left"
        >
          <Chevron size={14} aria-hidden="true" className="shrink-0" />
          <Icon size={16} aria-hidden="true" className="shrink-0 text-amber-700 dark:text-amber-400" />
          <span className="truncate">{folder.name}</span>
        </button>
      )}
      {menu}
    </div>
  );
}

function NameField({ folder, onRename, onEndRename }: FolderRowProps) {
  const [name, setName] = useState(folder.name);
  const field = useRef<HTMLInputElement>(null);
  // Set once Enter or Escape has decided, so the blur that follows does not decide again.
  const done = useRef(false);

  useEffect(() => {
    field.current?.focus();
    field.current?.select();
  }, []);

  const keep = async () => {
    if (done.current) return;
    done.current = true;
    if (name.trim() === folder.name) return onEndRename();
    try {
      await onRename(folder, name);
      onEndRename();
    } catch {
      // Refused (a blank name): the field stays for another try; the sidebar says why.
      done.current = false;
      field.current?.focus();
    }
  };

  return (
    <input
      ref={field}
      type="text"
      aria-label="Folder name"
      value={name}
      onChange={(event) => setName(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === "Enter") {
          event.preventDefault();
          void keep();
        } else if (event.key === "Escape") {
          event.preventDefault();
          done.current = true;
          onEndRename();
        }
      }}
      onBlur={() => {
        // Leaving the field keeps a name that is not blank; a blank one is dropped silently.
        if (name.trim() === "") {
          done.current = true;
          onEndRename();
        } else void keep();
      }}
      className="min-w-0 flex-1 rounded border border-brand bg-white px-1.5 py-0.5 text-sm text-gray-800 outline-none dark:bg-gray-800 dark:text-gray-200"
    />
  );
}
