// "Copy as cURL": a command line that, run in a POSIX shell, sends what Send would send — the
// same method, URL (auth query key included, written as the host sends it), headers (joined, auth
// and Content-Type included) and body bytes. Values are single-quoted, which keeps any text
// literal: quotes, line breaks, "$", non-ASCII. A form-data body is written as --form-string
// fields when curl would send those fields unchanged; otherwise the encoded body goes as it is.
// Given the send options, it also runs as Send does: -k without the certificate check, -L when
// redirects are followed (curl's own default is not to), --max-time for a time limit.

import { findHeader, joinHeaders } from "../headers";
import { buildHttpRequest, formFieldsOf } from "../httpRequest";
import { sentRows } from "../keyValueRows";
import type { HttpSendOptions } from "../requestSettings";
import type { RequestContent } from "../types";

/** The text as one shell word, whatever it holds. */
export function shellQuote(text: string): string {
  return `'${text.replaceAll("'", `'\\''`)}'`;
}

function shellWord(text: string): string {
  return /^[A-Za-z0-9_\-.,:/@%+=]+$/.test(text) ? text : shellQuote(text);
}

// curl sends a field name and value as given and splits the --form-string text at its first "=",
// while our encoder turns line breaks into CRLF and escapes quotes in names. A body with such a
// field, or with a Content-Type of the user's (curl would use it without its boundary), is copied
// as encoded text instead.
function curlFormFields(content: RequestContent): Array<[string, string]> | null {
  if (content.body_type !== "form-data") return null;
  if (findHeader(joinHeaders(content.headers), "Content-Type") !== undefined) return null;
  const fields = sentRows(formFieldsOf(content));
  if (fields.length === 0) return null;
  const plain = fields.every((row) => !/[="\r\n]/.test(row.key) && !/[\r\n]/.test(row.value));
  return plain ? fields.map((row) => [row.key, row.value]) : null;
}

// The host reads a URL by the URL standard and sends it as the standard writes it back: "<", '"'
// and non-ASCII escaped, the host in lower case, a "/" for an empty path. curl sends the bytes it
// is given, so the copy gives it what the host would send. Text the standard cannot read as a URL
// (a "{{name}}" left in the host part) is copied as it stands.
function urlAsSent(url: string): string {
  try {
    return new URL(url).href;
  } catch {
    return url;
  }
}

/** The options that make curl run as a send with these options does. */
function sendFlags(send: Omit<HttpSendOptions, "timing">): string[] {
  const flags: string[] = [];
  if (!send.verifyCertificates) flags.push("-k");
  if (send.followRedirects) flags.push("-L");
  // curl takes seconds, with decimals; 0 is no limit, as curl's own default.
  if (send.timeoutMs > 0) flags.push(`--max-time ${send.timeoutMs / 1000}`);
  return flags;
}

export interface CurlCopySettings {
  /** Makes an encoded multipart body match a send made with that boundary. */
  boundary?: string;
  /** The send's time limit, certificate check and redirects; without them none is written. */
  send?: Omit<HttpSendOptions, "timing">;
}

export function toCurl(content: RequestContent, settings: CurlCopySettings = {}): string {
  const call = buildHttpRequest(content, settings);
  const url = urlAsSent(call.url);
  const form = curlFormFields(content);
  const options: string[] = [];

  // curl reads "{a,b}" and "[1-9]" in a URL as patterns to expand (and fails on "{{name}}" left
  // as typed, or "a[]=1"); --globoff makes it send the URL as it stands.
  if (/[[\]{}]/.test(url)) options.push("--globoff");
  if (settings.send) options.push(...sendFlags(settings.send));

  const method = call.method.toUpperCase();
  const hasBody = call.body !== null || call.bodyFile !== undefined;
  // curl takes POST for a command with a body and GET otherwise; HEAD needs --head, since with
  // -X HEAD curl would wait for a body that never comes.
  if (method === "HEAD" && !hasBody) options.push("--head");
  else if (method !== (hasBody ? "POST" : "GET")) options.push(`-X ${shellWord(call.method)}`);

  for (const [name, value] of Object.entries(call.headers)) {
    // curl -F writes its own multipart Content-Type with its own boundary.
    if (form && name.toLowerCase() === "content-type") continue;
    options.push(`-H ${shellQuote(value === "" ? `${name};` : `${name}: ${value}`)}`);
  }

  if (form) {
    for (const [name, value] of form) options.push(`--form-string ${shellQuote(`${name}=${value}`)}`);
  } else if (call.bodyFile !== undefined) {
    // "@" reads the file; --data-binary sends its bytes unchanged, as a send does.
    options.push(`--data-binary ${shellQuote(`@${call.bodyFile}`)}`);
  } else if (call.body !== null) {
    // Without a Content-Type of ours curl would add its form type; "Content-Type:" keeps it out.
    if (findHeader(call.headers, "Content-Type") === undefined) options.push(`-H ${shellQuote("Content-Type:")}`);
    options.push(`--data-raw ${shellQuote(call.body)}`);
  }
  return [`curl ${shellQuote(url)}`, ...options].join(" \\\n  ");
}
