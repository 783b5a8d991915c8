// The editor's local copy of everything a request sends: method, URL, body, body type, params,
// headers, auth, form rows, the inherited headers it switches off and its own send settings. Whenever the store hands
// over a new record object for the request (after a method change, a send or a save has landed)
// the copy is taken again from it, so what was written or sent is what the editor shows. A new
// record that differs only in its name (a rename from the sidebar) leaves the copy alone: the
// name is not part of it, and the edits being typed must not be lost to a rename. It also says
// whether the draft differs from what is stored (unsaved).
import { useCallback, useMemo, useState } from "react";
import {
  isFormBodyType,
  NO_AUTH,
  NO_OVERRIDES,
  paramsFromUrl,
  sameOverrides,
  type KeyValueRow,
  type RequestAuth,
  type RequestContent,
  type RequestRecord,
  type RequestSettingOverrides,
} from "../../core";

export interface RequestDraft {
  method: string;
  url: string;
  body: string;
  bodyType: string;
  params: KeyValueRow[];
  headers: KeyValueRow[];
  auth: RequestAuth;
  formFields: KeyValueRow[];
  /** Inherited headers switched off for this request, by lower-case name. */
  inheritedHeadersOff: string[];
  /** Its own time limit, certificate check and redirect setting; null = the application's. */
  settings: RequestSettingOverrides;
}

const NO_ROWS: KeyValueRow[] = [];
const NO_NAMES: string[] = [];

export function draftFrom(request: RequestRecord): RequestDraft {
  const url = request.url || "";
  return {
    method: request.method || "GET",
    url,
    // A form body's stored text is its rows as JSON, not something the user typed: the text
    // editors start empty for it.
    body: isFormBodyType(request.body_type) ? "" : request.body || "",
    bodyType: request.body_type || "none",
    params: request.params ?? paramsFromUrl(url),
    headers: request.headers ?? NO_ROWS,
    auth: request.auth ?? NO_AUTH,
    formFields: request.formFields ?? NO_ROWS,
    inheritedHeadersOff: request.inheritedHeadersOff ?? NO_NAMES,
    settings: request.settings ?? NO_OVERRIDES,
  };
}

const sameRows = (a: readonly KeyValueRow[], b: readonly KeyValueRow[]) =>
  a === b ||
  (a.length === b.length &&
    a.every((row, k) => row.key === b[k].key && row.value === b[k].value && row.active === b[k].active));

const sameAuth = (a: RequestAuth, b: RequestAuth) => a === b || JSON.stringify(a) === JSON.stringify(b);

/** Whether two drafts would save the same request. */
export function sameDraft(draft: RequestDraft, saved: RequestDraft): boolean {
  return (
    draft.method === saved.method &&
    draft.url === saved.url &&
    draft.body === saved.body &&
    draft.bodyType === saved.bodyType &&
    sameRows(draft.params, saved.params) &&
    sameRows(draft.headers, saved.headers) &&
    sameAuth(draft.auth, saved.auth) &&
    sameRows(draft.formFields, saved.formFields) &&
    draft.inheritedHeadersOff.join("\n") === saved.inheritedHeadersOff.join("\n") &&
    sameOverrides(draft.settings, saved.settings)
  );
}

/** The draft as the request fields that Send, Save and Copy as cURL work from. */
export function contentOf(draft: RequestDraft): Required<RequestContent> {
  return {
    method: draft.method,
    url: draft.url,
    body: draft.body,
    body_type: draft.bodyType,
    params: draft.params,
    headers: draft.headers,
    auth: draft.auth,
    formFields: draft.formFields,
    inheritedHeadersOff: draft.inheritedHeadersOff,
  };
}

export type DraftChanges = Partial<RequestDraft> | ((draft: RequestDraft) => Partial<RequestDraft>);

function onlyRenamed(before: RequestRecord, after: RequestRecord): boolean {
  if (before.name === after.name) return false;
  const keys = new Set([...Object.keys(before), ...Object.keys(after)]);
  keys.delete("name");
  return [...keys].every((key) => before[key as keyof RequestRecord] === after[key as keyof RequestRecord]);
}

export function useRequestDraft(request: RequestRecord) {
  const [draft, setDraft] = useState(() => draftFrom(request));
  const [takenFrom, setTakenFrom] = useState(request);
  // What is stored, as far as the editor knows: the record as loaded or saved. A record that
  // came with a new response is a send landing, which lays the values as sent (not stored) over
  // it, so the stored ones stay what they were.
  const [stored, setStored] = useState(draft);

  // Adjusted during render rather than in an effect, so no frame ever shows the old values
  // beside the new record.
  let current = draft;
  let currentStored = stored;
  if (takenFrom !== request) {
    setTakenFrom(request);
    if (!onlyRenamed(takenFrom, request)) {
      current = draftFrom(request);
      setDraft(current);
      if (request.response === takenFrom.response) {
        currentStored = current;
        setStored(current);
      }
    }
  }

  // Stable, so views given a setter built on it need not re-render while the text is typed. A
  // change worked out from the previous draft sees every edit made before it.
  const update = useCallback(
    (changes: DraftChanges) =>
      setDraft((previous) => ({ ...previous, ...(typeof changes === "function" ? changes(previous) : changes) })),
    [],
  );
  const unsaved = useMemo(() => !sameDraft(current, currentStored), [current, currentStored]);
  return { draft: current, update, unsaved };
}
