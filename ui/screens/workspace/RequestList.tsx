// The scrolling list under the sidebar's top section: the rows of the requests that pass the
// filter, or a short note when there is nothing to show.
import type { RequestRecord } from "../../core";
import { RequestRow } from "./RequestRow";
import { filterRequests } from "./requestFilter";

export interface RequestListProps {
  requests: readonly RequestRecord[];
  filterText: string;
  activeRequestId: string | null;
  onSelectRequest: (request: RequestRecord) => void;
}

const noteLook = "mt-4 text-center text-xs text-gray-500";

export function RequestList({ requests, filterText, activeRequestId, onSelectRequest }: RequestListProps) {
  const shown = filterRequests(requests, filterText);
  return (
    <div className="min-h-0 flex-1 overflow-y-auto p-2">
      {requests.length === 0 ? (
        <div className={noteLook}>
          <p>No requests yet.</p>
          <p>Create one to get started!</p>
        </div>
      ) : shown.length === 0 ? (
        <p className={noteLook}>No matching requests</p>
      ) : (
        <ul className="space-y-1" aria-label="Requests">
          {shown.map((request) => (
            <li key={request.id}>
              <RequestRow request={request} isActive={request.id === activeRequestId} onSelect={onSelectRequest} />
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
