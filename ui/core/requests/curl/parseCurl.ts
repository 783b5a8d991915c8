// Reads a pasted `curl …` command line into what the editor shows: method, URL and its params,
// headers, auth and body, and the request's own settings from -k, -L and --max-time. A
// `--data-binary @/absolute/path` becomes a file body. What else curl would read from files (-d
// @file, -F field=@file, cookie jars), every option that changes how curl runs rather than what it sends, and what follows the
// command's end in the text, is left out and named in `ignored`, so the editor can say so.

import { decodeBasicCredentials, NO_AUTH, type RequestAuth } from "../auth";
import { decodeFormPair } from "../formEncoding";
import type { KeyValueRow } from "../keyValueRows";
import { paramsFromUrl, splitUrl } from "../queryString";
import { isTimeLimit, type RequestSettingOverrides } from "../requestSettings";
import type { BodyType, RequestFields } from "../types";
import { shellCommand } from "./shellWords";

export type CurlRequest = RequestFields;

export interface CurlImport {
  request: CurlRequest;
  /** The request's own settings from -k, -L and --max-time; each one the command leaves out is null. */
  settings: RequestSettingOverrides;
  /** Options and values that were not taken over, as written (e.g. "--compressed", "-F file=@a.png"). */
  ignored: string[];
}

/** Whether pasted text is a curl command line rather than a URL. */
export function isCurlCommand(text: string): boolean {
  return /^\s*curl(\s|$)/.test(text);
}

type Option =
  | "request"
  | "header"
  | "data"
  | "data-raw"
  | "data-binary"
  | "data-urlencode"
  | "json"
  | "form"
  | "form-string"
  | "user"
  | "url"
  | "url-query"
  | "user-agent"
  | "referer"
  | "cookie"
  | "oauth2-bearer"
  | "get"
  | "head"
  | "globoff"
  | "insecure"
  | "location"
  | "max-time";

const LONG_OPTIONS: Record<string, Option> = {
  "--request": "request",
  "--header": "header",
  "--data": "data",
  "--data-ascii": "data",
  "--data-raw": "data-raw",
  "--data-binary": "data-binary",
  "--data-urlencode": "data-urlencode",
  "--json": "json",
  "--form": "form",
  "--form-string": "form-string",
  "--user": "user",
  "--url": "url",
  "--url-query": "url-query",
  "--user-agent": "user-agent",
  "--referer": "referer",
  "--cookie": "cookie",
  "--oauth2-bearer": "oauth2-bearer",
  "--get": "get",
  "--head": "head",
  "--globoff": "globoff",
  "--insecure": "insecure",
  "--location": "location",
  "--max-time": "max-time",
};

const SHORT_OPTIONS: Record<string, Option> = {
  X: "request",
  H: "header",
  d: "data",
  F: "form",
  u: "user",
  A: "user-agent",
  e: "referer",
  b: "cookie",
  G: "get",
  I: "head",
  g: "globoff",
  k: "insecure",
  L: "location",
  m: "max-time",
};

const FLAGS = new Set<Option>(["get", "head", "globoff", "insecure", "location"]);

// Options curl reads a value for that say nothing about the request sent; their value is skipped.
const IGNORED_WITH_VALUE = new Set([
  "--output",
  "--connect-timeout",
  "--proxy",
  "--proxy-user",
  "--retry",
  "--retry-delay",
  "--retry-max-time",
  "--write-out",
  "--cacert",
  "--capath",
  "--cert",
  "--cert-type",
  "--key",
  "--key-type",
  "--pass",
  "--cookie-jar",
  "--dump-header",
  "--resolve",
  "--connect-to",
  "--upload-file",
  "--range",
  "--time-cond",
  "--limit-rate",
  "--max-filesize",
  "--max-redirs",
  "--config",
  "--interface",
  "--local-port",
  "--speed-limit",
  "--speed-time",
  "--stderr",
  "--trace",
  "--trace-ascii",
  "--unix-socket",
  "--abstract-unix-socket",
  "--dns-servers",
  "--noproxy",
  "--proxy-header",
  "--pinnedpublickey",
  "--ciphers",
  "--tls-max",
  "--expect100-timeout",
  "--continue-at",
  "--quote",
  "--output-dir",
  "--request-target",
  "--aws-sigv4",
  "--variable",
  "--proto",
  "--proto-redir",
  "--socks4",
  "--socks4a",
  "--socks5",
  "--socks5-hostname",
  "--preproxy",
  "--netrc-file",
  "--proxy-cacert",
  "--proxy-cert",
  "--proxy-key",
  "--ftp-port",
  "--telnet-option",
  "--keepalive-time",
  "--parallel-max",
  "--rate",
  "--retry-all-errors-max",
]);
const SHORT_IGNORED_WITH_VALUE = new Set([..."cCDEKoPQrtTUwxyYz"]);

/** curl's --data-urlencode escaping: a space as "+", all but A-Z a-z 0-9 - . _ ~ as %XX of UTF-8. */
function curlEscape(text: string): string {
  let out = "";
  for (const byte of new TextEncoder().encode(text)) {
    const c = String.fromCharCode(byte);
    if (c === " ") out += "+";
    else out += /[A-Za-z0-9\-._~]/.test(c) ? c : `%${byte.toString(16).toUpperCase().padStart(2, "0")}`;
  }
  return out;
}

/** name=content, =content or content, encoded as curl does; null for the file forms. */
function urlencodeData(value: string): string | null {
  const equals = value.indexOf("=");
  if (equals >= 0) {
    const name = value.slice(0, equals);
    const content = curlEscape(value.slice(equals + 1));
    return name === "" ? content : `${name}=${content}`;
  }
  return value.includes("@") ? null : curlEscape(value);
}

function headerRow(text: string): KeyValueRow | "removed" | null {
  const colon = text.indexOf(":");
  if (colon < 0) {
    // "Name;" sends the header with an empty value.
    const semicolon = text.indexOf(";");
    if (semicolon < 0) return null;
    return { key: text.slice(0, semicolon).trim(), value: "", active: true };
  }
  const value = text.slice(colon + 1).trim();
  // "Name:" with nothing after it takes away a header curl would add by itself.
  if (value === "") return "removed";
  return { key: text.slice(0, colon).trim(), value, active: true };
}

const lower = (text: string) => text.toLowerCase();

function lastIndexOfHeader(rows: readonly KeyValueRow[], name: string): number {
  for (let k = rows.length - 1; k >= 0; k--) if (lower(rows[k].key) === name) return k;
  return -1;
}

// Data that a form would have produced: name=value pieces, and not JSON.
function isFormShaped(data: string): boolean {
  try {
    JSON.parse(data);
    return false;
  } catch {
    // not JSON
  }
  const pieces = data.split("&");
  return pieces.every((piece) => /^[^=\s]+=[^\s]*$/.test(piece));
}

// Each pair keeps its text as given, so the body is sent byte for byte as curl sends it
// ("card[cvc]=123", not "card%5Bcvc%5D=123"), while the form table shows it decoded.
function formRows(data: string): KeyValueRow[] {
  return data
    .split("&")
    .filter((piece) => piece !== "")
    .map((typed) => {
      const [key, value] = decodeFormPair(typed);
      return { key, value, active: true, typed };
    });
}

// curl -G and --url-query hand their text to curl's URL parser as more query, and that parser
// (in curl 7.88) writes each escape it meets with lower-case hex digits ("%7b"); a server that
// checks a signature over the URL sees those bytes.
function lowerCaseEscapes(query: string): string {
  return query.replace(/%[0-9A-Fa-f]{2}/g, (escape) => escape.toLowerCase());
}

function withScheme(url: string): string {
  return /^[A-Za-z][A-Za-z0-9+.-]*:\/\//.test(url) ? url : `http://${url}`;
}

function appendQuery(url: string, extra: string): string {
  const { base, query, fragment } = splitUrl(url);
  return `${base}?${query ? `${query}&${extra}` : extra}${fragment}`;
}

interface Collected {
  method?: string;
  urls: string[];
  headers: KeyValueRow[];
  removedHeaders: Set<string>;
  data: string[];
  /** --data-binary @/absolute/path: the file sent as the body, unchanged. */
  dataFile?: string;
  json: boolean;
  form: KeyValueRow[];
  user?: string;
  bearer?: string;
  get: boolean;
  head: boolean;
  urlQuery: string[];
  settings: RequestSettingOverrides;
  ignored: string[];
}

/** --max-time's seconds ("30", "2.5") as whole ms, or null when curl would not read them so. */
function timeLimitMs(seconds: string): number | null {
  if (!/^\d+(\.\d*)?$|^\.\d+$/.test(seconds)) return null;
  const ms = Math.round(Number(seconds) * 1000);
  return isTimeLimit(ms) ? ms : null;
}

function take(option: Option, value: string, written: string, c: Collected): void {
  const note = (): void => {
    c.ignored.push(`${written} ${value}`);
  };
  switch (option) {
    case "request":
      c.method = value.toUpperCase();
      return;
    case "header": {
      const row = headerRow(value);
      if (row === "removed") {
        const name = lower(value.slice(0, value.indexOf(":")).trim());
        c.removedHeaders.add(name);
        // Only a missing Content-Type can be sent as such; curl's other defaults are not ours.
        if (name !== "content-type") note();
      } else if (row && row.key !== "") c.headers.push(row);
      else note();
      return;
    }
    case "data":
    case "data-binary":
    case "json":
      if (option === "data-binary" && value.startsWith("@/") && c.dataFile === undefined) {
        c.dataFile = value.slice(1);
        return;
      }
      if (value.startsWith("@")) return note();
      if (option === "json") c.json = true;
      c.data.push(value);
      return;
    case "data-raw":
      c.data.push(value);
      return;
    case "data-urlencode":
    case "url-query": {
      // --url-query takes the text after a leading "+" as it is, not encoded.
      if (option === "url-query" && value.startsWith("+")) {
        c.urlQuery.push(value.slice(1));
        return;
      }
      const encoded = urlencodeData(value);
      if (encoded === null) return note();
      (option === "url-query" ? c.urlQuery : c.data).push(encoded);
      return;
    }
    case "form":
    case "form-string": {
      const equals = value.indexOf("=");
      const fieldValue = value.slice(equals + 1);
      if (equals <= 0 || (option === "form" && /^[@<]/.test(fieldValue))) return note();
      c.form.push({ key: value.slice(0, equals), value: fieldValue, active: true });
      return;
    }
    case "user":
      c.user = value;
      return;
    case "oauth2-bearer":
      c.bearer = value;
      return;
    case "url":
      c.urls.push(value);
      return;
    case "user-agent":
      c.headers.push({ key: "User-Agent", value, active: true });
      return;
    case "referer":
      c.headers.push({ key: "Referer", value, active: true });
      return;
    case "cookie":
      // Without "=" the value names a cookie file.
      if (!value.includes("=")) return note();
      c.headers.push({ key: "Cookie", value, active: true });
      return;
    case "get":
      c.get = true;
      return;
    case "head":
      c.head = true;
      return;
    case "insecure":
      c.settings.verifyCertificates = false;
      return;
    case "location":
      c.settings.followRedirects = true;
      return;
    case "max-time": {
      const ms = timeLimitMs(value);
      if (ms === null) return note();
      c.settings.timeoutMs = ms;
      return;
    }
    case "globoff":
      // curl reads "[1-3]" and "{a,b}" in a URL as patterns unless told not to; Send never does,
      // so the URL goes as it stands either way.
      return;
  }
}

function collect(words: string[]): Collected {
  const c: Collected = {
    urls: [],
    headers: [],
    removedHeaders: new Set(),
    data: [],
    json: false,
    form: [],
    get: false,
    head: false,
    urlQuery: [],
    settings: { timeoutMs: null, verifyCertificates: null, followRedirects: null },
    ignored: [],
  };
  let i = 1;
  const next = () => (i < words.length ? words[i++] : undefined);
  let optionsEnded = false;
  while (i < words.length) {
    const word = words[i++];
    if (optionsEnded || !word.startsWith("-") || word === "-") {
      c.urls.push(word);
    } else if (word === "--") {
      optionsEnded = true;
    } else if (word.startsWith("--")) {
      const equals = word.indexOf("=");
      const name = equals < 0 ? word : word.slice(0, equals);
      const option = LONG_OPTIONS[name];
      if (option && FLAGS.has(option)) take(option, "", name, c);
      else if (option) {
        const value = equals < 0 ? next() : word.slice(equals + 1);
        if (value !== undefined) take(option, value, name, c);
      } else if (IGNORED_WITH_VALUE.has(name) && equals < 0) {
        const value = next();
        c.ignored.push(value === undefined ? name : `${name} ${value}`);
      } else c.ignored.push(word);
    } else {
      // A cluster of one-letter options; the first that takes a value takes the rest of the word.
      for (let k = 1; k < word.length; k++) {
        const letter = word[k];
        const option = SHORT_OPTIONS[letter];
        const takesValue = (option && !FLAGS.has(option)) || SHORT_IGNORED_WITH_VALUE.has(letter);
        if (!takesValue) {
          if (option) take(option, "", `-${letter}`, c);
          else c.ignored.push(`-${letter}`);
          continue;
        }
        const value = k + 1 < word.length ? word.slice(k + 1) : next();
        if (value === undefined) break;
        if (option) take(option, value, `-${letter}`, c);
        else c.ignored.push(`-${letter} ${value}`);
        break;
      }
    }
  }
  return c;
}

function authFrom(c: Collected): { auth: RequestAuth; headers: KeyValueRow[] } {
  if (c.user !== undefined) {
    const colon = c.user.indexOf(":");
    const [username, password] = colon < 0 ? [c.user, ""] : [c.user.slice(0, colon), c.user.slice(colon + 1)];
    return { auth: { type: "basic", username, password }, headers: c.headers };
  }
  if (c.bearer !== undefined) return { auth: { type: "bearer", token: c.bearer }, headers: c.headers };
  // The last Authorization header is the one the editor's auth can stand for.
  const index = lastIndexOfHeader(c.headers, "authorization");
  if (index < 0) return { auth: NO_AUTH, headers: c.headers };
  const match = /^(\w+)\s+(.+)$/.exec(c.headers[index].value);
  let auth: RequestAuth | null = null;
  if (match && lower(match[1]) === "bearer") auth = { type: "bearer", token: match[2] };
  if (match && lower(match[1]) === "basic") {
    const credentials = decodeBasicCredentials(match[2]);
    if (credentials) auth = { type: "basic", ...credentials };
  }
  if (!auth || c.headers.filter((row) => lower(row.key) === "authorization").length > 1)
    return { auth: NO_AUTH, headers: c.headers };
  return { auth, headers: c.headers.filter((_, k) => k !== index) };
}

/** The editor's fields for the command, or null when the text is not a curl command. */
export function parseCurl(text: string): CurlImport | null {
  const { words, rest } = shellCommand(text);
  if (words.length === 0 || !/(^|\/)curl$/.test(words[0])) return null;
  const c = collect(words);
  // A shell runs it as a command of its own (a pipe, a second command, a stray line of the page).
  if (rest !== "") c.ignored.push(`after the command: ${rest.length > 40 ? `${rest.slice(0, 40)}…` : rest}`);

  const urlIndex = c.urls.findIndex((url) => url.includes("://"));
  let url = c.urls.length === 0 ? "" : withScheme(c.urls[Math.max(urlIndex, 0)]);
  for (const extra of c.urlQuery) url = appendQuery(url, lowerCaseEscapes(extra));

  let headers = c.headers;
  let body_type: BodyType = "none";
  let body = "";
  let formFields: KeyValueRow[] = [];
  const hasData = c.data.length > 0;
  const data = c.data.join(c.json ? "" : "&");

  if (c.dataFile !== undefined && (hasData || c.form.length > 0 || c.get))
    c.ignored.push(`--data-binary @${c.dataFile}`);
  if (c.get && hasData) {
    url = appendQuery(url, lowerCaseEscapes(data));
  } else if (c.form.length > 0) {
    body_type = "form-data";
    formFields = c.form;
    if (hasData) c.ignored.push("data given beside form fields");
  } else if (hasData) {
    const contentType = headers[lastIndexOfHeader(headers, "content-type")]?.value;
    if (c.json) {
      body_type = "json";
      body = data;
      if (!headers.some((row) => lower(row.key) === "accept"))
        headers = [...headers, { key: "Accept", value: "application/json", active: true }];
    } else if (contentType !== undefined) {
      const media = lower(contentType.split(";")[0].trim());
      if (/[/+]json$/.test(media)) body_type = "json";
      else if (media === "application/x-www-form-urlencoded" && isFormShaped(data)) body_type = "x-www-form-urlencoded";
      else body_type = "raw";
    } else if (c.removedHeaders.has("content-type")) {
      // Sent without any Content-Type: a body kept beside the type "none" is sent just so.
      body_type = "none";
    } else if (isFormShaped(data)) {
      body_type = "x-www-form-urlencoded";
    } else {
      // What curl sends for -d when nothing says otherwise.
      body_type = "raw";
      headers = [...headers, { key: "Content-Type", value: "application/x-www-form-urlencoded", active: true }];
    }
    if (body_type === "x-www-form-urlencoded") formFields = formRows(data);
    else body = data;
  } else if (c.dataFile !== undefined && !c.get) {
    body_type = "file";
    body = c.dataFile;
  }

  const method =
    c.method ??
    (c.head ? "HEAD" : c.get ? "GET" : hasData || c.form.length > 0 || c.dataFile !== undefined ? "POST" : "GET");
  const { auth, headers: remaining } = authFrom({ ...c, headers });
  return {
    request: {
      method,
      url,
      params: paramsFromUrl(url),
      headers: remaining,
      auth,
      body_type,
      body,
      formFields,
    },
    settings: c.settings,
    ignored: c.ignored,
  };
}
