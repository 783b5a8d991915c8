// One entry read whole, for the editor and the response panel: its details checked, its kept body
// with it. An entry that cannot be used says what is wrong with it in plain words.

import type { HttpResponse, RequestContent } from "../requests/types";
import { readDetails, type HistoryDetails, type RecordedContent } from "./historyDetails";
import { summaryFromRow, type HistorySummary } from "./historySummary";

export interface OpenedEntry {
  summary: HistorySummary;
  details: HistoryDetails;
  /** The recorded response as the panel shows it; null for a failed or cancelled send. */
  response: HttpResponse | null;
  /** What the panel says instead of (or about) the body: not kept, failed, cancelled. */
  note: string | null;
}

export class UnreadableEntry extends Error {
  constructor(problem: string) {
    super(`This history entry cannot be opened. ${problem}.`);
    this.name = "UnreadableEntry";
  }
}

function sizeText(bytes: number): string {
  if (bytes >= 1024 * 1024) return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
  if (bytes >= 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${bytes} B`;
}

/** The entry from its row (ENTRY_QUERY); throws UnreadableEntry with the reason. */
export function openedEntry(row: Record<string, unknown>): OpenedEntry {
  const summary = summaryFromRow({ ...row, details_readable: undefined, body_present: undefined });
  if (summary.unreadable) throw new UnreadableEntry(summary.unreadable);
  const { details, problem } = readDetails(row.details);
  if (!details) throw new UnreadableEntry(problem);
  if (summary.outcome === "response" && details.response === null)
    throw new UnreadableEntry("It has a status but no response");

  if (summary.outcome !== "response" || !details.response) {
    return { summary, details, response: null, note: details.error ?? "The send did not get a response" };
  }
  const recorded = details.response;
  let body = "";
  let note: string | null = null;
  if (recorded.bodyKept) {
    const bodyBytes = typeof row.body_bytes === "number" ? row.body_bytes : 0;
    if (typeof row.body === "string") body = row.body;
    else if (bodyBytes > 0) throw new UnreadableEntry("Its kept response body is missing");
  } else {
    note = `The body (${sizeText(summary.size ?? 0)}) was too large to keep in the history; only its size and headers were kept.`;
  }
  const response: HttpResponse = {
    status: summary.status ?? 0,
    status_text: recorded.statusText,
    headers: recorded.headers,
    body,
    time_ms: summary.timeMs ?? 0,
    ...(recorded.timing ? { timing: recorded.timing } : {}),
    ...(recorded.tlsVerified === false ? { tls_verified: false as const } : {}),
  };
  return { summary, details, response, note };
}

/** The recorded draft as the editor's request content. */
export function contentFromRecorded(content: RecordedContent): Required<RequestContent> {
  return {
    method: content.method,
    url: content.url,
    params: content.params,
    headers: content.headers,
    auth: content.auth,
    body_type: content.bodyType,
    body: content.body,
    formFields: content.formFields,
    inheritedHeadersOff: content.inheritedHeadersOff,
  };
}
