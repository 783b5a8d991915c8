// One request in the sidebar list: its method in the method's colour, then its name cut off
// with an ellipsis. The selected request's row stands out in blue with bold text. Given a
// folder path (while the list is filtered), the row shows it in small grey text under the name.
// Inside the sidebar's RequestActionsProvider the row also has its menu (RequestRowActions), and
// its name becomes a field while it is renamed.
import type { RequestRecord } from "../../core";
import { methodColor } from "../shared/methods";
import { RenameField } from "./RenameField";
import { useRequestActions } from "./RequestActions";
import { RequestRowActions } from "./RequestRowActions";

export interface RequestRowProps {
  request: RequestRecord;
  isActive: boolean;
  onSelect: (request: RequestRecord) => void;
  /** The names of the folders the request is in, e.g. "Auth / Tokens". */
  path?: string;
}

const rowLook = "flex w-full cursor-pointer items-center gap-2 rounded-lg p-2 text-left text-sm transition-colors";
const activeLook = "bg-blue-200 font-bold text-gray-800 dark:bg-blue-950 dark:text-gray-300";
const idleLook = "text-gray-700 hover:bg-gray-200 dark:text-gray-300 dark:hover:bg-gray-800";

export function RequestRow({ request, isActive, onSelect, path }: RequestRowProps) {
  const actions = useRequestActions();
  const look = `${rowLook} ${isActive ? activeLook : idleLook}`;
  // A method the table does not know keeps the row's own text colour. Long methods such as
  // OPTIONS are wider than the 32 px slot, so the slot grows rather than run into the name.
  const method = (
    <span className={`min-w-8 shrink-0 text-[10px] font-bold ${methodColor(request.method) ?? ""}`}>
      {request.method}
    </span>
  );
  const row =
    actions?.renamingId === request.id ? (
      <div className={`${look} cursor-auto`}>
        {method}
        <RenameField
          initial={request.name}
          label={`New name for ${request.name}`}
          onSubmit={(name) => actions.rename(request, name)}
          onClose={actions.stopRenaming}
        />
      </div>
    ) : (
      <button
        type="button"
        aria-current={isActive ? "true" : undefined}
        onClick={() => onSelect(request)}
        // Room at the end for the menu's button.
        className={`${look} ${actions ? "pr-8" : ""}`}
      >
        {method}
        {path ? (
          <span className="flex min-w-0 flex-col">
            <span className="truncate">{request.name}</span>
            <span className="truncate text-[11px] font-normal text-gray-600 dark:text-gray-400">{path}</span>
          </span>
        ) : (
          <span className="truncate">{request.name}</span>
        )}
      </button>
    );
  if (!actions) return row;
  return (
    <RequestRowActions request={request} actions={actions} isActive={isActive}>
      {row}
    </RequestRowActions>
  );
}
