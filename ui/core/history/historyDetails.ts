// The `details` text of a history entry: everything about one send that has no column of its
// own, as one JSON object with a version. This file is the only one that writes or reads it.
// Reading checks every field, so an entry another program wrote (or a damaged one) is refused
// with what is wrong rather than handed to the editor half-formed.

import type { RequestAuth } from "../requests/auth";
import type { HeaderMap } from "../requests/headers";
import type { KeyValueRow } from "../requests/keyValueRows";
import type { ResponseTiming } from "../requests/types";

export const DETAILS_VERSION = 1;

/** A request's content as the history keeps it (every part present). */
export interface RecordedContent {
  method: string;
  url: string;
  params: KeyValueRow[];
  headers: KeyValueRow[];
  auth: RequestAuth;
  bodyType: string;
  body: string;
  formFields: KeyValueRow[];
  inheritedHeadersOff: string[];
}

export interface RecordedResponse {
  statusText: string;
  headers: HeaderMap;
  timing?: ResponseTiming;
  tlsVerified?: false;
  /** False when the body was larger than the history keeps: only its size is known. */
  bodyKept: boolean;
}

export interface HistoryDetails {
  version: typeof DETAILS_VERSION;
  /** The draft as the user typed it, `{{variables}}` and all: what reopening the entry shows. */
  draft: RecordedContent;
  /** The effective request: the draft with its folders' parts laid on and the variables resolved. */
  sent: RecordedContent;
  /** The exact call: the headers map and body make_http_request was given. */
  call: { url: string; headers: HeaderMap; body: string | null };
  /** The folder of the request it was sent from, when it was sent from a saved request. */
  folderId: string | null;
  /** The saved request's name when it was sent. */
  requestName: string | null;
  response: RecordedResponse | null;
  /** Why the send failed or that it was cancelled; null for a response. */
  error: string | null;
}

type Check = (value: unknown, at: string) => string | null;

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const text: Check = (value, at) => (typeof value === "string" ? null : `${at} is not text`);
const textOrNull: Check = (value, at) => (value === null || typeof value === "string" ? null : `${at} is not text`);
const textMap: Check = (value, at) => {
  if (!isObject(value)) return `${at} is not an object`;
  for (const [key, item] of Object.entries(value)) if (typeof item !== "string") return `${at}.${key} is not text`;
  return null;
};
const rows: Check = (value, at) => {
  if (!Array.isArray(value)) return `${at} is not a list`;
  for (const [index, row] of value.entries()) {
    if (!isObject(row)) return `${at}[${index}] is not a row`;
    if (typeof row.key !== "string" || typeof row.value !== "string" || typeof row.active !== "boolean")
      return `${at}[${index}] is not a row of key, value and active`;
  }
  return null;
};
const names: Check = (value, at) =>
  Array.isArray(value) && value.every((item) => typeof item === "string") ? null : `${at} is not a list of names`;

const AUTH_FIELDS: Record<string, readonly string[]> = {
  inherit: [],
  none: [],
  bearer: ["token"],
  basic: ["username", "password"],
  apikey: ["key", "value", "in"],
};
const auth: Check = (value, at) => {
  if (!isObject(value) || typeof value.type !== "string" || !Object.hasOwn(AUTH_FIELDS, value.type))
    return `${at} is not an authorization`;
  for (const field of AUTH_FIELDS[value.type])
    if (typeof value[field] !== "string") return `${at}.${field} is not text`;
  if (value.type === "apikey" && value.in !== "header" && value.in !== "query")
    return `${at}.in is not header or query`;
  return null;
};

const CONTENT: Record<keyof RecordedContent, Check> = {
  method: text,
  url: text,
  params: rows,
  headers: rows,
  auth,
  bodyType: text,
  body: text,
  formFields: rows,
  inheritedHeadersOff: names,
};

function checkFields(value: unknown, at: string, fields: Record<string, Check>): string | null {
  if (!isObject(value)) return `${at} is not an object`;
  for (const [name, check] of Object.entries(fields)) {
    const problem = check(value[name], `${at}.${name}`);
    if (problem) return problem;
  }
  return null;
}

const content: Check = (value, at) => checkFields(value, at, CONTENT);

const response: Check = (value, at) => {
  if (value === null) return null;
  const problem = checkFields(value, at, {
    statusText: text,
    headers: textMap,
    bodyKept: (kept, where) => (typeof kept === "boolean" ? null : `${where} is not true or false`),
  });
  if (problem) return problem;
  const timing = (value as Record<string, unknown>).timing;
  if (timing !== undefined && (!isObject(timing) || Object.values(timing).some((n) => typeof n !== "number")))
    return `${at}.timing is not a set of numbers`;
  return null;
};

const DETAILS: Record<string, Check> = {
  version: (value, at) =>
    value === DETAILS_VERSION ? null : `${at} is ${JSON.stringify(value) ?? "missing"}, not ${DETAILS_VERSION}`,
  draft: content,
  sent: content,
  call: (value, at) => checkFields(value, at, { url: text, headers: textMap, body: textOrNull }),
  folderId: textOrNull,
  requestName: textOrNull,
  response,
  error: textOrNull,
};

export function detailsText(details: HistoryDetails): string {
  return JSON.stringify(details);
}

export type DetailsReading = { details: HistoryDetails; problem: null } | { details: null; problem: string };

/** The details of a stored entry, or what keeps them from being read. */
export function readDetails(stored: unknown): DetailsReading {
  if (typeof stored !== "string") return { details: null, problem: "Its details are not text" };
  let parsed: unknown;
  try {
    parsed = JSON.parse(stored);
  } catch {
    return { details: null, problem: "Its details are not JSON" };
  }
  const problem = checkFields(parsed, "details", DETAILS);
  return problem
    ? { details: null, problem: `In its details, ${problem}` }
    : { details: parsed as HistoryDetails, problem: null };
}
