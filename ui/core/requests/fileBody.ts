// A "file" body: the request's body text holds the path of a user's file, which the host reads
// as it sends it (make_http_request's `bodyFile`); the page never reads the file. Its type comes
// from the file's name, and a Content-Type header of the user's own wins over it.

import mime from "mime/lite";

/** The file's name: what follows the last "/" of the path. */
export function fileBodyName(path: string): string {
  return path.slice(path.lastIndexOf("/") + 1);
}

/** The media type for the file's name; application/octet-stream when the name says none. */
export function fileBodyContentType(path: string): string {
  return mime.getType(fileBodyName(path)) ?? "application/octet-stream";
}
