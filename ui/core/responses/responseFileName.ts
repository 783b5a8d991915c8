// The name "Save response" suggests: the server's own (Content-Disposition, filename* before
// filename), else the last segment of the URL's path, else "response"; always reduced to a plain
// name in the chosen folder, with an extension from the Content-Type when it has none.

import { extensionFor, mediaTypeOf } from "./mediaType";

export interface NamedResponse {
  contentDisposition?: string;
  contentType?: string;
  /** The request's URL as typed (a `{{variable}}` in it is fine). */
  url: string;
  binary: boolean;
}

const MAX_NAME_LENGTH = 200;

/**
 * A name that stays in the folder it is saved to: the part after the last / or \, without
 * control characters or surrounding blanks, and without leading dots (no "..", no hidden file).
 * "" when nothing usable is left.
 */
export function plainFileName(name: string): string {
  const base = name.split(/[/\\]/).pop() ?? "";
  const clean = base
    .replace(/[\u0000-\u001f\u007f-\u009f]/g, "")
    .trim()
    .replace(/^\.+/, "")
    .trim();
  if (clean.length <= MAX_NAME_LENGTH) return clean;
  const dot = clean.lastIndexOf(".");
  const extension = dot > 0 && clean.length - dot <= 16 ? clean.slice(dot) : "";
  return clean.slice(0, MAX_NAME_LENGTH - extension.length) + extension;
}

/** The parameters of a header value like `attachment; filename="a b.txt"; filename*=UTF-8''a%20b.txt`. */
function headerParameters(value: string): Map<string, string> {
  const parameters = new Map<string, string>();
  const pattern = /;\s*([^\s=;]+)\s*=\s*(?:"((?:[^"\\]|\\.)*)"|([^;]*))/g;
  for (const match of value.matchAll(pattern)) {
    const name = match[1].toLowerCase();
    // Only \" and \\ are taken as escapes: servers write Windows paths with bare backslashes.
    const text = match[2] !== undefined ? match[2].replace(/\\(["\\])/g, "$1") : match[3].trim();
    // The first of a repeated parameter counts, as a browser takes it.
    if (!parameters.has(name)) parameters.set(name, text);
  }
  return parameters;
}

function percentBytes(text: string): Uint8Array | null {
  const bytes: number[] = [];
  for (let i = 0; i < text.length; i += 1) {
    const char = text[i];
    if (char === "%") {
      const hex = text.slice(i + 1, i + 3);
      if (!/^[0-9a-fA-F]{2}$/.test(hex)) return null;
      bytes.push(Number.parseInt(hex, 16));
      i += 2;
    } else {
      const code = text.charCodeAt(i);
      if (code > 0x7f) return null;
      bytes.push(code);
    }
  }
  return Uint8Array.from(bytes);
}

/** `charset'language'percent-encoded` (RFC 5987); null for a charset we do not read or a bad form. */
export function extendedValue(value: string): string | null {
  const match = /^([^']*)'[^']*'(.*)$/.exec(value);
  if (!match) return null;
  const charset = match[1].trim().toLowerCase();
  const bytes = percentBytes(match[2]);
  if (!bytes) return null;
  if (charset === "utf-8") {
    try {
      return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    } catch {
      return null;
    }
  }
  if (charset === "iso-8859-1") return String.fromCharCode(...bytes);
  return null;
}

/** The file name a Content-Disposition value gives, reduced; "" when it gives none. */
export function dispositionFileName(value: string): string {
  const parameters = headerParameters(value);
  const extended = parameters.get("filename*");
  const fromExtended = extended === undefined ? "" : plainFileName(extendedValue(extended) ?? "");
  return fromExtended || plainFileName(parameters.get("filename") ?? "");
}

function decoded(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

/** The last non-empty segment of the URL's path, percent-decoded and reduced; "" when none. */
export function urlFileName(url: string): string {
  let path: string;
  try {
    path = new URL(url).pathname;
  } catch {
    // Not a URL as it stands (a {{variable}} for its origin, say): its path is after the host.
    const rest = url.split(/[?#]/)[0].replace(/^[a-z][a-z0-9+.-]*:\/\/[^/]*/i, "");
    path = rest.includes("/") ? rest.slice(rest.indexOf("/")) : "";
  }
  const segments = path.split("/").filter((segment) => segment !== "");
  return plainFileName(decoded(segments.at(-1) ?? ""));
}

const hasExtension = (name: string) => name.lastIndexOf(".") > 0;

export function responseFileName(response: NamedResponse): string {
  const extension = extensionFor(mediaTypeOf(response.contentType), response.binary);
  const given = response.contentDisposition ? dispositionFileName(response.contentDisposition) : "";
  if (given) return given;
  const fromUrl = urlFileName(response.url);
  if (fromUrl) return hasExtension(fromUrl) ? fromUrl : fromUrl + extension;
  return `response${extension}`;
}
