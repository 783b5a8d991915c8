// A pasted curl command line as editor values, and the note that says what it could not carry.
import type { CurlImport } from "../../../core";
import type { RequestDraft } from "../useRequestDraft";

/** The whole request is replaced: what the command does not set is cleared. */
export function draftFromCurl({ request }: CurlImport): RequestDraft {
  return {
    method: request.method,
    url: request.url,
    body: request.body,
    bodyType: request.body_type,
    params: request.params,
    headers: request.headers,
    auth: request.auth,
    formFields: request.formFields,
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
