// Helpers of the history tests: a send made into a recording the way the editor makes it (the
// effective request of what was typed), and the rows the host holds for it.

import type { Core } from "./core";
import type { HostProcess } from "./hostProcess";
import { sqlSelect } from "./sql";
import type { HttpResponse, RequestContent, SendRecording, VariableScope } from "../../../ui/core";

export function recordingOf(
  core: Core,
  projectId: string,
  content: RequestContent,
  scopes: readonly VariableScope[] = [],
  requestId: string | null = null,
): SendRecording {
  const effective = core.effectiveRequest(content, scopes, { boundary: "b" });
  return {
    projectId,
    requestId,
    folderId: null,
    requestName: null,
    draft: content,
    sent: effective.content,
    call: effective.call,
    scopes,
  };
}

export function response(fields: Partial<HttpResponse> = {}): HttpResponse {
  return { status: 200, status_text: "OK", headers: {}, body: "{}", time_ms: 5, ...fields };
}

export interface StoredHistory {
  entries: Array<Record<string, unknown>>;
  bodies: Array<{ entry_id: string; body: string }>;
}

/** Every history row of the project, and the bodies of its entries, as the host reads them. */
export async function storedHistory(host: HostProcess, projectId: string): Promise<StoredHistory> {
  const entries = await sqlSelect(host, "SELECT * FROM history_entries WHERE project_id = $1 ORDER BY sent_at, rowid", [
    projectId,
  ]);
  const bodies = await sqlSelect<{ entry_id: string; body: string }>(
    host,
    "SELECT b.entry_id, b.body FROM history_bodies b JOIN history_entries e ON e.id = b.entry_id WHERE e.project_id = $1",
    [projectId],
  );
  return { entries, bodies };
}
