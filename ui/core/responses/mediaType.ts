// The media type a response names in its Content-Type, and the file extension that goes with it.

import { findHeader } from "../requests/headers";

/** "image/png" from "Image/PNG; charset=x"; "" when there is none. */
export function mediaTypeOf(contentType: string | undefined | null): string {
  return (contentType ?? "").split(";")[0].trim().toLowerCase();
}

/** The value of a header in a response's headers object, whatever the case of its name. */
export function headerIn(headers: Readonly<Record<string, string>>, name: string): string | undefined {
  const key = findHeader(headers, name);
  return key === undefined ? undefined : headers[key];
}

const EXTENSIONS: Readonly<Record<string, string>> = {
  "application/json": ".json",
  "application/ld+json": ".json",
  "application/xml": ".xml",
  "text/xml": ".xml",
  "text/plain": ".txt",
  "text/html": ".html",
  "application/xhtml+xml": ".xhtml",
  "text/css": ".css",
  "text/csv": ".csv",
  "text/markdown": ".md",
  "text/javascript": ".js",
  "application/javascript": ".js",
  "application/yaml": ".yaml",
  "application/x-yaml": ".yaml",
  "text/yaml": ".yaml",
  "image/png": ".png",
  "image/jpeg": ".jpg",
  "image/gif": ".gif",
  "image/webp": ".webp",
  "image/svg+xml": ".svg",
  "image/avif": ".avif",
  "image/bmp": ".bmp",
  "image/x-icon": ".ico",
  "image/vnd.microsoft.icon": ".ico",
  "application/pdf": ".pdf",
  "application/gzip": ".gz",
  "application/x-gzip": ".gz",
  "application/zip": ".zip",
  "application/x-tar": ".tar",
  "application/wasm": ".wasm",
  "audio/mpeg": ".mp3",
  "audio/ogg": ".ogg",
  "audio/wav": ".wav",
  "video/mp4": ".mp4",
  "video/webm": ".webm",
  "font/woff2": ".woff2",
  "application/octet-stream": ".bin",
};

/**
 * The extension for a media type: a known one, ".json" / ".xml" for a structured suffix, else
 * ".bin" for a binary body and none for text (a wrong guess is worse than none).
 */
export function extensionFor(mediaType: string, binary: boolean): string {
  const known = EXTENSIONS[mediaType];
  if (known) return known;
  if (mediaType.endsWith("+json")) return ".json";
  if (mediaType.endsWith("+xml")) return ".xml";
  return binary ? ".bin" : "";
}
