// A pasted curl command line as editor values, and the note that says what it could not carry.
import { INHERIT_AUTH, type CurlImport } from "../../../core";
import type { RequestDraft } from "../useRequestDraft";

/**
 * The whole request is replaced: what the command does not set is cleared. A command without
 * credentials leaves the auth to the request's folders, as a new request does; every inherited
 * header is sent again unless the command names its own. The command's -k, -L and --max-time
 * become the request's own settings; what it leaves out follows the application's.
 */
export function draftFromCurl({ request, settings }: CurlImport): RequestDraft {
  return {
    method: request.method,
    url: request.url,
    body: request.body,
    bodyType: request.body_type,
    params: request.params,
    headers: request.headers,
    auth: request.auth.type === "none" ? INHERIT_AUTH : request.auth,
    formFields: request.formFields,
    inheritedHeadersOff: [],
    settings,
  };
}

const LISTED = 4;

/** The info toast's text, or null when everything was taken over. */
export function ignoredNotice(ignored: readonly string[]): string | null {
  if (ignored.length === 0) return null;
  const listed = ignored.slice(0, LISTED).join(", ");
  const more = ignored.length > LISTED ? ` and ${ignored.length - LISTED} more` : "";
  return `Ignored from the cURL command: ${listed}${more}`;
}
