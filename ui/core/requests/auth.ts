// Authorization of a request, stored as request_auth (auth_type plus auth_data, a JSON object)
// and applied only when the call is built, never written into the user's Headers rows. A header
// (or query parameter) of the same name that the user set themselves wins over the auth's.
// "inherit" hands the question to the folder the request sits in (see folders/inheritance): it is
// replaced by the auth found there before a call is built, and sends nothing by itself.

import { findHeader, type HeaderMap } from "./headers";
import { paramsFromUrl, appendQueryParam } from "./queryString";

export const AUTH_TYPES = ["inherit", "none", "bearer", "basic", "apikey"] as const;
export type AuthType = (typeof AUTH_TYPES)[number];

export type ApiKeyPlacement = "header" | "query";

export type RequestAuth =
  | { type: "inherit" }
  | { type: "none" }
  | { type: "bearer"; token: string }
  | { type: "basic"; username: string; password: string }
  | { type: "apikey"; key: string; value: string; in: ApiKeyPlacement };

export const NO_AUTH: RequestAuth = Object.freeze({ type: "none" });
/** What a new request or folder starts with: the auth of the folder around it. */
export const INHERIT_AUTH: RequestAuth = Object.freeze({ type: "inherit" });

/** A fresh auth of the type picked, with its fields empty (an API key goes in a header). */
export function emptyAuth(type: AuthType): RequestAuth {
  switch (type) {
    case "bearer":
      return { type, token: "" };
    case "basic":
      return { type, username: "", password: "" };
    case "apikey":
      return { type, key: "", value: "", in: "header" };
    case "inherit":
      return INHERIT_AUTH;
    default:
      return NO_AUTH;
  }
}

/** The auth_data JSON text: the type's own fields, without the type. */
export function authData(auth: RequestAuth): string {
  const { type: _type, ...data } = auth;
  return JSON.stringify(data);
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** A stored row read back; an unknown type or unreadable data gives what can be recovered. */
export function authFromRow(authType: unknown, data: unknown): RequestAuth {
  let fields: Record<string, unknown> = {};
  try {
    const parsed: unknown = typeof data === "string" ? JSON.parse(data) : null;
    if (parsed && typeof parsed === "object" && !Array.isArray(parsed)) fields = parsed as Record<string, unknown>;
  } catch {
    // Unreadable data keeps the type with empty fields.
  }
  switch (authType) {
    case "bearer":
      return { type: "bearer", token: text(fields.token) };
    case "basic":
      return { type: "basic", username: text(fields.username), password: text(fields.password) };
    case "apikey":
      return {
        type: "apikey",
        key: text(fields.key),
        value: text(fields.value),
        in: fields.in === "query" ? "query" : "header",
      };
    case "inherit":
      return INHERIT_AUTH;
    default:
      return NO_AUTH;
  }
}

/** base64 of the UTF-8 bytes of "user:password", as the Basic scheme sends it. */
export function basicCredentials(username: string, password: string): string {
  let binary = "";
  for (const byte of new TextEncoder().encode(`${username}:${password}`)) binary += String.fromCharCode(byte);
  return btoa(binary);
}

/** "user:password" from base64 credentials, or null when they are not UTF-8 text with a colon. */
export function decodeBasicCredentials(encoded: string): { username: string; password: string } | null {
  try {
    const bytes = Uint8Array.from(atob(encoded.trim()), (c) => c.charCodeAt(0));
    const pair = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    const colon = pair.indexOf(":");
    return colon < 0 ? null : { username: pair.slice(0, colon), password: pair.slice(colon + 1) };
  } catch {
    return null;
  }
}

/** The header an auth sends, or null (no auth, nothing filled in, or a query-parameter key). */
export function authHeader(auth: RequestAuth | undefined): [string, string] | null {
  switch (auth?.type) {
    case "bearer":
      return auth.token.trim() === "" ? null : ["Authorization", `Bearer ${auth.token.trim()}`];
    case "basic":
      return auth.username === "" && auth.password === ""
        ? null
        : ["Authorization", `Basic ${basicCredentials(auth.username, auth.password)}`];
    case "apikey":
      return auth.in === "header" && auth.key.trim() !== "" ? [auth.key.trim(), auth.value] : null;
    default:
      return null;
  }
}

/** The URL and headers with the auth laid on; the user's own header or parameter wins. */
export function applyAuth(
  auth: RequestAuth | undefined,
  url: string,
  headers: HeaderMap,
): { url: string; headers: HeaderMap } {
  if (auth?.type === "apikey" && auth.in === "query") {
    const key = auth.key.trim();
    if (key === "" || paramsFromUrl(url).some((param) => param.key === key)) return { url, headers };
    return { url: appendQueryParam(url, key, auth.value), headers };
  }
  const header = authHeader(auth);
  if (!header || findHeader(headers, header[0]) !== undefined) return { url, headers };
  return { url, headers: { ...headers, [header[0]]: header[1] } };
}
