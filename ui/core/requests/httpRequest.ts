// The one place the arguments of make_http_request are built from what the editor shows. The URL
// is sent as it stands (the Params rows are its query, kept in step by queryString.ts); the
// switched-on headers are joined; the body is encoded for its type; the body type supplies the
// Content-Type unless the user set one; the auth is laid on last. A request with no headers,
// auth or form body sends exactly method, URL, an empty headers object and the body text or null.

import { applyAuth } from "./auth";
import { fileBodyContentType } from "./fileBody";
import { encodeFormPair } from "./formEncoding";
import { parseFormFields } from "./formFields";
import { findHeader, joinHeaders, type HeaderMap } from "./headers";
import { sentRows, type KeyValueRow } from "./keyValueRows";
import { multipartBody, multipartContentType } from "./multipart";
import type { HttpSendOptions } from "./requestSettings";
import type { RequestContent } from "./types";

export interface HttpRequestArgs {
  method: string;
  url: string;
  headers: HeaderMap;
  body: string | null;
  /** The path of a file the host sends as the body; `body` is then null. */
  bodyFile?: string;
}

export interface EncodedBody {
  body: string | null;
  /** A file body's path (see fileBody.ts). */
  bodyFile?: string;
  /** What the body type says the body is; null when it says nothing. */
  contentType: string | null;
}

const TEXT_CONTENT_TYPES: Record<string, string> = {
  json: "application/json",
  raw: "text/plain",
};

/** The form rows of the request: the on-screen ones, else those stored in the body text. */
export function formFieldsOf(content: RequestContent): KeyValueRow[] {
  return content.formFields ?? parseFormFields(content.body);
}

/**
 * The body as sent. Text bodies go as typed (an empty text sends no body), whatever the type, as
 * before there were forms; form bodies are encoded from their switched-on, named rows (a
 * url-encoded row that came as text goes as that text, see encodeFormPair).
 */
export function encodeBody(content: RequestContent, boundary?: string): EncodedBody {
  const type = content.body_type ?? "none";
  if (type === "file") {
    // Only an absolute path names a file (FileBodyPicker shows anything else as none chosen, such
    // as a text left from another type): without one there is nothing to send.
    const path = content.body?.trim() ?? "";
    return !path.startsWith("/")
      ? { body: null, contentType: null }
      : { body: null, bodyFile: path, contentType: fileBodyContentType(path) };
  }
  if (type === "x-www-form-urlencoded" || type === "form-data") {
    const rows = sentRows(formFieldsOf(content));
    if (rows.length === 0) return { body: null, contentType: null };
    if (type === "x-www-form-urlencoded") {
      const body = rows.map((row) => encodeFormPair(row.key, row.value, row.typed)).join("&");
      return { body, contentType: "application/x-www-form-urlencoded" };
    }
    const fields = rows.map((row): [string, string] => [row.key, row.value]);
    const multipart = multipartBody(fields, boundary);
    return { body: multipart.body, contentType: multipartContentType(multipart.boundary) };
  }
  const body = content.body || null;
  return { body, contentType: body === null ? null : (TEXT_CONTENT_TYPES[type] ?? null) };
}

// A multipart Content-Type of the user's own names the boundary the body must be framed with.
function boundaryOf(contentType: string | undefined): string | undefined {
  return contentType === undefined ? undefined : /;\s*boundary="?([^";\s]+)"?/i.exec(contentType)?.[1];
}

/** `boundary` fixes the multipart boundary (tests, or a copy that must match a send). */
export function buildHttpRequest(content: RequestContent, options: { boundary?: string } = {}): HttpRequestArgs {
  let headers = joinHeaders(content.headers);
  const userContentType = findHeader(headers, "Content-Type");
  const boundary = boundaryOf(userContentType === undefined ? undefined : headers[userContentType]) ?? options.boundary;
  const { body, bodyFile, contentType } = encodeBody(content, boundary);
  if (contentType !== null && userContentType === undefined) headers = { ...headers, "Content-Type": contentType };
  const authorized = applyAuth(content.auth, content.url, headers);
  const call = { method: content.method, url: authorized.url, headers: authorized.headers, body };
  return bodyFile === undefined ? call : { ...call, bodyFile };
}

/**
 * The whole argument object of make_http_request: the call, the request id a cancel names, and
 * the send options (time limit, certificate check, redirects, timing), each only when given.
 */
export function sendArgs(call: HttpRequestArgs, requestId?: string, options?: HttpSendOptions) {
  return { ...call, ...(requestId === undefined ? {} : { requestId }), ...options };
}
