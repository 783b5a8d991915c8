// A saved request as the interface holds it, and the host's answer to a sent request.

import type { BodyTree } from "../responses/hostBody";
import type { RequestAuth } from "./auth";
import type { KeyValueRow } from "./keyValueRows";
import type { RequestSettingOverrides } from "./requestSettings";

/**
 * Where the time of one call went, in ms (up to 3 decimals), each phase a duration and in this
 * order on the call's time line: earlier redirect hops, DNS, TCP connect, TLS (0 over plain http),
 * waiting for the first byte, downloading the body. total_ms is the whole call.
 */
export interface ResponseTiming {
  redirect_ms: number;
  dns_ms: number;
  connect_ms: number;
  tls_ms: number;
  wait_ms: number;
  download_ms: number;
  total_ms: number;
  download_bytes: number;
}

export interface HttpResponse {
  status: number;
  status_text: string;
  headers: Record<string, string>;
  body: string;
  time_ms: number;
  /** Present when the send asked for timing. */
  timing?: ResponseTiming;
  /** Present, and false, when the call went over TLS without checking the certificate. */
  tls_verified?: false;
  /** Present when the send asked the host to keep the raw bytes (keepAs; see responses/). */
  kept?: KeptBody;
  /**
   * Present when the send asked for it (treeAbove) and the body is JSON that large: the host keeps
   * the text and its tree lines under keepAs, and `body` is empty.
   */
  tree?: BodyTree;
  /** Present when the send asked for it (headerList): every header in arrival order, repeats kept. */
  header_list?: Array<[string, string]>;
}

/** The raw body the host keeps for saving and previews: its size as received and its first bytes. */
export interface KeptBody {
  size: number;
  /** The first 512 bytes, base64. */
  head: string;
}

export const HTTP_METHODS = ["GET", "POST", "PUT", "DELETE", "PATCH", "HEAD", "OPTIONS"] as const;
export type HttpMethod = (typeof HTTP_METHODS)[number];

export const BODY_TYPES = ["none", "json", "form-data", "x-www-form-urlencoded", "raw", "file"] as const;
export type BodyType = (typeof BODY_TYPES)[number];

export interface RequestRecord {
  id: string;
  collection_id: string | null;
  project_id: string;
  name: string;
  method: string;
  url: string;
  /** Its place among the items of its folder (see folders/orderKeys); null on a row from before keys. */
  sort_key?: string | null;
  /** Filled by the database; present only on loaded records. */
  created_at?: string;
  /** Null on a loaded record without a body row; absent on a new record until saved or sent. */
  body_type?: string | null;
  /** The raw_data column; null when stored as NULL or when there is no body row. */
  body?: string | null;
  /** The last response since the project's list was loaded; never stored. */
  response?: HttpResponse;
  /** The Params table (request_params); present once loaded with its parts, or set by the editor. */
  params?: KeyValueRow[];
  /** The Headers table (request_headers). */
  headers?: KeyValueRow[];
  /** The Authorization section (request_auth). */
  auth?: RequestAuth;
  /** The rows of a form body; stored as JSON in raw_data while the body type is a form type. */
  formFields?: KeyValueRow[];
  /** Headers inherited from its folders that this request does not send, by lower-case name. */
  inheritedHeadersOff?: string[];
  /** Its own time limit, certificate check and redirect setting (timeout_ms, verify_certificates, follow_redirects). */
  settings?: RequestSettingOverrides;
  /** The JSONPath filter last typed under its response, as loaded (requests.response_filter). */
  response_filter?: string | null;
  /**
   * Set on a record of a project's first load while its parts are still being read: it can be
   * shown, renamed, moved or deleted, but not edited, since its parts are not there yet.
   */
  partsPending?: true;
}

/**
 * Every part of a request that is not bookkeeping, each present: what a pasted curl command or
 * an imported file gives.
 */
export interface RequestFields {
  method: string;
  url: string;
  /** The URL's query as rows, plus the rows switched off (which the URL does not carry). */
  params: KeyValueRow[];
  headers: KeyValueRow[];
  auth: RequestAuth;
  body_type: BodyType;
  /** The body text; "" for a form body, whose rows are in formFields. */
  body: string;
  formFields: KeyValueRow[];
}

/** What a request sends, as the editor shows it: the fields the call is built from. */
export type RequestContent = Pick<RequestRecord, "method" | "url"> &
  Partial<
    Pick<RequestRecord, "params" | "headers" | "auth" | "body_type" | "body" | "formFields" | "inheritedHeadersOff">
  >;

/** The parts of a request kept in tables of their own (or, for form fields, in the body row). */
export type RequestParts = Pick<RequestRecord, "params" | "headers" | "auth" | "formFields" | "inheritedHeadersOff">;

/** Fields a save may change; an absent (or undefined) field is left as it is. */
export type RequestChanges = {
  [K in "name" | "method" | "url" | "body" | "body_type"]?: RequestRecord[K] | undefined;
};

/** Changes laid over one stored record, named by its id and project. */
export type RequestUpdate = Pick<RequestRecord, "id" | "project_id"> & {
  [K in keyof RequestRecord]?: RequestRecord[K] | undefined;
};

/** Fields a full save may change: the request's own fields and its parts. Absent ones stay. */
export type RequestSave = RequestChanges & { [K in keyof RequestParts]?: RequestParts[K] | undefined } & {
  settings?: RequestSettingOverrides | undefined;
};
