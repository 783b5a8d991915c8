// One send turned into what the history writes: the entry's columns, its details and the body to
// keep, all masked (see secretMasking). Pure, so the same send always makes the same entry but
// for its id and time.

import { isFormBodyType } from "../requests/formFields";
import { responseByteSize, utf8ByteLength } from "../responses/byteSize";
import { formFieldsOf, type HttpRequestArgs } from "../requests/httpRequest";
import { NO_AUTH } from "../requests/auth";
import { paramsFromUrl } from "../requests/queryString";
import type { HttpResponse, RequestContent } from "../requests/types";
import type { VariableScope } from "../variables/variableScopes";
import { detailsText, DETAILS_VERSION, type HistoryDetails, type RecordedContent } from "./historyDetails";
import {
  authSecrets,
  headerSecrets,
  maskAuth,
  maskHeaderMap,
  maskHeaderRows,
  maskParamRows,
  maskUrl,
  placesOf,
  searchable,
  secretVariableValues,
  SecretMasker,
  urlSecrets,
  type SecretPlaces,
} from "./secretMasking";

/** A response body past this many UTF-8 bytes is not kept; its entry keeps the rest. */
export const MAX_KEPT_BODY_BYTES = 10 * 1024 * 1024;

export const CANCELLED_TEXT = "Cancelled before a response came";

/** What the editor hands over about a send, besides how it ended. */
export interface SendRecording {
  projectId: string;
  /** The saved request it was sent from; null for a draft that is no saved request. */
  requestId: string | null;
  folderId: string | null;
  requestName: string | null;
  /** The request as typed. */
  draft: RequestContent;
  /** The effective request's resolved content. */
  sent: RequestContent;
  call: HttpRequestArgs;
  /** The scopes it resolved against, for the values of secret variables. */
  scopes: readonly VariableScope[];
}

export type SendOutcome =
  { kind: "response"; response: HttpResponse } | { kind: "failed"; error: string } | { kind: "cancelled" };

export type HistoryOutcome = SendOutcome["kind"];

/** The row of history_entries, column by column. */
export interface HistoryRow {
  id: string;
  project_id: string;
  request_id: string | null;
  sent_at: string;
  method: string;
  url: string;
  outcome: HistoryOutcome;
  status: number | null;
  time_ms: number | null;
  size: number | null;
  body_bytes: number;
  details: string;
}

export interface BuiltEntry {
  row: HistoryRow;
  /** The masked body to keep; null when there is none or it was too large. */
  body: string | null;
}

// Counted a piece at a time: a whole 100 MB body encoded at once held the window for a moment
// and its 100 MB copy, right as the response was being shown.
export const utf8Bytes = utf8ByteLength;

function fullContent(content: RequestContent): RecordedContent {
  const form = isFormBodyType(content.body_type);
  return {
    method: content.method,
    url: content.url,
    params: content.params ?? paramsFromUrl(content.url),
    headers: content.headers ?? [],
    auth: content.auth ?? NO_AUTH,
    bodyType: content.body_type || "none",
    body: form ? "" : (content.body ?? ""),
    formFields: form ? formFieldsOf(content) : (content.formFields ?? []),
    inheritedHeadersOff: content.inheritedHeadersOff ?? [],
  };
}

function maskContent(content: RecordedContent, places: SecretPlaces, masker: SecretMasker): RecordedContent {
  return {
    ...content,
    method: masker.text(content.method),
    url: maskUrl(content.url, places, masker),
    params: maskParamRows(content.params, places, masker),
    headers: maskHeaderRows(content.headers, places, masker),
    auth: maskAuth(content.auth, places, masker) ?? NO_AUTH,
    body: masker.text(content.body),
    formFields: masker.rows(content.formFields),
  };
}

/** Every secret the send carries: secret variables, and what its secret places hold. */
function secretsOf(recording: SendRecording, sent: RecordedContent, outcome: SendOutcome): string[] {
  const places = placesOf(sent.auth);
  const found: string[] = [...authSecrets(sent.auth), ...urlSecrets(recording.call.url, places)];
  for (const [name, value] of Object.entries(recording.call.headers)) found.push(...headerSecrets(name, value, places));
  for (const row of sent.headers) found.push(...headerSecrets(row.key, row.value, places));
  if (outcome.kind === "response") {
    for (const [name, value] of Object.entries(outcome.response.headers))
      found.push(...headerSecrets(name, value, places));
  }
  return [...secretVariableValues(recording.scopes), ...searchable(found)];
}

export function buildEntry(recording: SendRecording, outcome: SendOutcome, id: string, sentAt: string): BuiltEntry {
  const sent = fullContent(recording.sent);
  const draft = fullContent(recording.draft);
  const masker = new SecretMasker(secretsOf(recording, sent, outcome));
  const sentPlaces = placesOf(sent.auth);
  // The draft's own auth may be "inherit"; what was sent says which places hold the key.
  const draftPlaces = { ...placesOf(draft.auth.type === "apikey" ? draft.auth : sent.auth), keepReferences: true };

  const response = outcome.kind === "response" ? outcome.response : null;
  // A body of more UTF-16 units than the limit has more bytes too, and is not encoded to find out:
  // counting 100 MB held the page's thread for 0.4 s just before the response was shown.
  // A body the host keeps as a tree is not in the answer at all.
  const textBytes =
    response && !response.tree && response.body.length <= MAX_KEPT_BODY_BYTES ? utf8Bytes(response.body) : null;
  // The size the response bar shows: the bytes received, as the host counted them when it kept them.
  const size = response ? (response.kept?.size ?? textBytes ?? responseByteSize(response)) : null;
  const bodyKept = textBytes !== null && textBytes <= MAX_KEPT_BODY_BYTES;
  const body = response && bodyKept ? masker.text(response.body) : null;

  const details: HistoryDetails = {
    version: DETAILS_VERSION,
    draft: maskContent(draft, draftPlaces, masker),
    sent: maskContent(sent, sentPlaces, masker),
    call: {
      url: maskUrl(recording.call.url, sentPlaces, masker),
      headers: maskHeaderMap(recording.call.headers, sentPlaces, masker),
      body: recording.call.body === null ? null : masker.text(recording.call.body),
    },
    folderId: recording.folderId,
    requestName: recording.requestName,
    response: response
      ? {
          statusText: masker.text(response.status_text),
          headers: maskHeaderMap(response.headers, sentPlaces, masker),
          ...(response.timing ? { timing: response.timing } : {}),
          ...(response.tls_verified === false ? { tlsVerified: false as const } : {}),
          bodyKept,
        }
      : null,
    error:
      outcome.kind === "failed" ? masker.text(outcome.error) : outcome.kind === "cancelled" ? CANCELLED_TEXT : null,
  };

  return {
    row: {
      id,
      project_id: recording.projectId,
      request_id: recording.requestId,
      sent_at: sentAt,
      method: details.sent.method,
      url: details.call.url,
      outcome: outcome.kind,
      status: response ? response.status : null,
      time_ms: response ? Math.round(response.time_ms) : null,
      size,
      body_bytes: body === null ? 0 : utf8Bytes(body),
      details: detailsText(details),
    },
    body,
  };
}
