// Whether a response body is text to read, bytes to save, or an image to look at. The
// Content-Type decides when it says something clear; otherwise the first bytes the host kept do
// (a response shown from the history has none: its text is looked at instead).

import { bytesFromBase64 } from "../transfer/base64";
import { headerIn, mediaTypeOf } from "./mediaType";

export type BodyKind = { kind: "text" } | { kind: "binary" } | { kind: "image"; mediaType: string };

/** What the body view needs of a response. */
export interface BodySource {
  headers: Readonly<Record<string, string>>;
  body: string;
  kept?: { size: number; head: string };
}

/** The image types the page can draw. SVG among them: in an <img> its scripts never run. */
export const PREVIEW_TYPES: ReadonlySet<string> = new Set([
  "image/png",
  "image/jpeg",
  "image/gif",
  "image/webp",
  "image/svg+xml",
]);

const TEXT_TYPES = new Set([
  "application/json",
  "application/xml",
  "application/javascript",
  "application/ecmascript",
  "application/x-www-form-urlencoded",
  "application/graphql",
  "application/yaml",
  "application/x-yaml",
  "application/x-ndjson",
  "application/sql",
  "application/x-sh",
]);

const BINARY_TYPES = new Set([
  "application/octet-stream",
  "application/pdf",
  "application/zip",
  "application/gzip",
  "application/x-gzip",
  "application/x-tar",
  "application/x-bzip2",
  "application/x-xz",
  "application/x-7z-compressed",
  "application/zstd",
  "application/protobuf",
  "application/x-protobuf",
  "application/vnd.google.protobuf",
  "application/msgpack",
  "application/x-msgpack",
  "application/cbor",
  "application/wasm",
]);

const BINARY_FAMILIES = ["image/", "audio/", "video/", "font/"];

/** What the media type alone says; null when it does not say (absent or unknown). */
export function kindOfMediaType(mediaType: string): "text" | "binary" | null {
  if (mediaType === "") return null;
  if (mediaType.startsWith("text/") || TEXT_TYPES.has(mediaType)) return "text";
  if (mediaType.endsWith("+json") || mediaType.endsWith("+xml") || mediaType.endsWith("/json")) return "text";
  if (BINARY_TYPES.has(mediaType) || BINARY_FAMILIES.some((family) => mediaType.startsWith(family))) return "binary";
  return null;
}

// Control bytes that text does not use; tab, line feed, form feed, carriage return and escape are text.
const isOddControl = (byte: number) =>
  byte < 0x20 ? byte !== 0x09 && byte !== 0x0a && byte !== 0x0c && byte !== 0x0d && byte !== 0x1b : byte === 0x7f;

/**
 * Whether the first bytes of a body look binary: any NUL byte; as valid UTF-8, more than a tenth
 * odd control bytes; as something else, more than three tenths odd control or high bytes (a
 * Latin-1 text has a few accented letters, random bytes have half of them high).
 */
export function headLooksBinary(head: Uint8Array): boolean {
  if (head.length === 0) return false;
  if (head.includes(0)) return true;
  let odd = 0;
  let high = 0;
  for (const byte of head) {
    if (isOddControl(byte)) odd += 1;
    else if (byte >= 0x80) high += 1;
  }
  let utf8 = true;
  try {
    // Streaming: a character cut off at the end of the head is not an error.
    new TextDecoder("utf-8", { fatal: true }).decode(head, { stream: true });
  } catch {
    utf8 = false;
  }
  return utf8 ? odd / head.length > 0.1 : (odd + high) / head.length > 0.3;
}

// A body decoded by the host turned bytes it could not read into U+FFFD.
function textLooksBinary(body: string): boolean {
  const head = body.slice(0, 1024);
  if (head.length === 0) return false;
  if (head.includes("\u0000")) return true;
  let replaced = 0;
  for (const char of head) if (char === "\uFFFD") replaced += 1;
  return replaced / head.length > 0.1;
}

export function bodyKind(response: BodySource): BodyKind {
  if (response.kept?.size === 0 || (!response.kept && response.body === "")) return { kind: "text" };
  const mediaType = mediaTypeOf(headerIn(response.headers, "content-type"));
  if (PREVIEW_TYPES.has(mediaType)) return { kind: "image", mediaType };
  const named = kindOfMediaType(mediaType);
  if (named) return { kind: named };
  const binary = response.kept ? headLooksBinary(bytesFromBase64(response.kept.head)) : textLooksBinary(response.body);
  return { kind: binary ? "binary" : "text" };
}
