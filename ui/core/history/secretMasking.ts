// Masks every secret of a send before any of it is written to the history. Two kinds of places
// hold secrets:
// - places that are secret by what they are: the Authorization and Proxy-Authorization values
//   (the scheme word stays), cookie values (names and Set-Cookie attributes stay), the API key's
//   header or query value, a basic password, a bearer token, the password in "user:password@";
// - any text at all that contains a known secret: the values of the user's secret variables, and
//   the credentials found in the places above (an echo server answers them back in its body).
// Known secrets are searched for as typed and as they travel encoded (in a URL, a form body or a
// JSON string). Pure: the same input always gives the same masked output.

import type { RequestAuth } from "../requests/auth";
import type { HeaderMap } from "../requests/headers";
import type { KeyValueRow } from "../requests/keyValueRows";
import { splitUrl } from "../requests/queryString";
import { findTemplateTokens } from "../variables/templateTokens";
import { resolveTemplate } from "../variables/TemplateResolver";
import type { VariableScope } from "../variables/variableScopes";

export const MASK = "••••••";

// A credential found in a secret place is searched for elsewhere only from this length on: a
// cookie "consent=1" must not blank every "1" of a response. A secret variable is masked at any
// length, since the user said it is secret.
const MIN_FOUND_SECRET_LENGTH = 4;

const AUTH_HEADERS = new Set(["authorization", "proxy-authorization"]);

/** Replaces every occurrence of the known secrets, in one pass, longest first. */
export class SecretMasker {
  private readonly pattern: RegExp | null;

  constructor(secrets: Iterable<string>) {
    const needles = new Set<string>();
    for (const secret of secrets) {
      if (secret === "") continue;
      for (const form of encodedForms(secret)) needles.add(form);
    }
    const sorted = [...needles].sort((a, b) => b.length - a.length);
    this.pattern = sorted.length === 0 ? null : new RegExp(sorted.map(escapeRegExp).join("|"), "g");
  }

  text(value: string): string {
    return this.pattern === null ? value : value.replace(this.pattern, MASK);
  }

  rows(rows: readonly KeyValueRow[] | undefined): KeyValueRow[] {
    return (rows ?? []).map((row) => {
      const masked = { ...row, key: this.text(row.key), value: this.text(row.value) };
      if (row.typed !== undefined) masked.typed = this.text(row.typed);
      return masked;
    });
  }
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

function encodedForms(secret: string): string[] {
  const forms = [secret, JSON.stringify(secret).slice(1, -1)];
  const uri = encodeURIComponent(secret);
  forms.push(uri, uri.replace(/%20/g, "+"), uri.toLowerCase());
  return forms;
}

/**
 * The values of the secret variables of every scope, switched on or not, as stored and, where
 * they name other variables, as they resolve.
 */
export function secretVariableValues(scopes: readonly VariableScope[]): string[] {
  const values: string[] = [];
  for (const scope of scopes) {
    for (const row of scope.variables) {
      if (!row.secret || row.value === "") continue;
      values.push(row.value);
      if (row.value.includes("{{")) {
        try {
          values.push(resolveTemplate(row.value, scopes).text);
        } catch {
          // A cycle leaves the stored text, which is masked already.
        }
      }
    }
  }
  return values;
}

/**
 * True when the text is only `{{name}}` references (and blanks): such a value names a secret
 * without holding one, and the draft keeps it so that reopening it still resolves.
 */
export function isOnlyReferences(text: string): boolean {
  if (text.trim() === "") return false;
  let rest = "";
  let at = 0;
  for (const token of findTemplateTokens(text)) {
    rest += text.slice(at, token.start);
    at = token.end;
  }
  rest += text.slice(at);
  return rest.trim() === "";
}

/** What the place masking of one send knows: which header and query name the API key uses. */
export interface SecretPlaces {
  apiKeyHeader: string | null;
  apiKeyQuery: string | null;
  /** Keeps values that are only `{{name}}` references (the draft as typed). */
  keepReferences: boolean;
}

export function placesOf(auth: RequestAuth | undefined, keepReferences = false): SecretPlaces {
  const key = auth?.type === "apikey" ? auth.key.trim() : "";
  return {
    apiKeyHeader: auth?.type === "apikey" && auth.in === "header" && key !== "" ? key.toLowerCase() : null,
    apiKeyQuery: auth?.type === "apikey" && auth.in === "query" && key !== "" ? key : null,
    keepReferences,
  };
}

const keeps = (places: SecretPlaces, value: string) => places.keepReferences && isOnlyReferences(value);

const SCHEME = /^(\s*[A-Za-z][A-Za-z0-9._~+/-]*)\s+(\S.*)$/s;

/** "Bearer abc" -> "Bearer ••••••"; a value without a scheme word is masked whole. */
function maskCredentials(value: string, places: SecretPlaces): string {
  const match = SCHEME.exec(value);
  if (match && keeps(places, match[2])) return value;
  return match ? `${match[1]} ${MASK}` : MASK;
}

/** "a=1; b=2" -> "a=••••••; b=••••••". */
function maskCookie(value: string, places: SecretPlaces): string {
  return value
    .split(";")
    .map((pair) => {
      const eq = pair.indexOf("=");
      return eq < 0 || keeps(places, pair.slice(eq + 1)) ? pair : `${pair.slice(0, eq + 1)}${MASK}`;
    })
    .join(";");
}

// A Set-Cookie value keeps its attributes; several cookies in one value (joined by lines, or by
// commas before a new "name=") each lose their own value.
function maskSetCookie(value: string): string {
  return value
    .split(/(\r?\n|,\s*(?=[^;=,\s]+=))/)
    .map((part, index) => {
      if (index % 2 === 1) return part;
      const semicolon = part.indexOf(";");
      const first = semicolon < 0 ? part : part.slice(0, semicolon);
      const eq = first.indexOf("=");
      if (eq < 0) return part;
      return `${first.slice(0, eq + 1)}${MASK}${semicolon < 0 ? "" : part.slice(semicolon)}`;
    })
    .join("");
}

/** The value of a header, masked for what its name says, or null when its name says nothing. */
export function maskHeaderByName(name: string, value: string, places: SecretPlaces): string | null {
  const lower = name.trim().toLowerCase();
  if (keeps(places, value)) return null;
  if (AUTH_HEADERS.has(lower)) return maskCredentials(value, places);
  if (lower === "cookie") return maskCookie(value, places);
  if (lower === "set-cookie") return maskSetCookie(value);
  if (places.apiKeyHeader !== null && lower === places.apiKeyHeader) return value === "" ? value : MASK;
  return null;
}

/** Secret values a header carries by its name, to be searched for elsewhere. */
export function headerSecrets(name: string, value: string, places: SecretPlaces): string[] {
  const lower = name.trim().toLowerCase();
  if (AUTH_HEADERS.has(lower)) {
    const match = SCHEME.exec(value);
    return [match ? match[2].trim() : value.trim()];
  }
  if (lower === "cookie" || lower === "set-cookie") {
    const pairs =
      lower === "cookie" ? value.split(";") : value.split(/\r?\n|,\s*(?=[^;=,\s]+=)/).map((c) => c.split(";")[0]);
    return pairs.map((pair) => (pair.includes("=") ? pair.slice(pair.indexOf("=") + 1).trim() : ""));
  }
  if (places.apiKeyHeader !== null && lower === places.apiKeyHeader) return [value.trim()];
  return [];
}

export function maskHeaderMap(headers: HeaderMap, places: SecretPlaces, masker: SecretMasker): HeaderMap {
  const masked: HeaderMap = {};
  for (const [name, value] of Object.entries(headers)) {
    masked[name] = maskHeaderByName(name, value, places) ?? masker.text(value);
  }
  return masked;
}

export function maskHeaderRows(rows: readonly KeyValueRow[] | undefined, places: SecretPlaces, masker: SecretMasker) {
  return masker.rows(rows).map((row) => {
    const byName = maskHeaderByName(row.key, row.value, places);
    return byName === null ? row : { ...row, value: byName };
  });
}

/** Params rows: the API key's query parameter loses its value. */
export function maskParamRows(rows: readonly KeyValueRow[] | undefined, places: SecretPlaces, masker: SecretMasker) {
  return masker
    .rows(rows)
    .map((row) =>
      places.apiKeyQuery !== null &&
      row.key.trim() === places.apiKeyQuery &&
      row.value !== "" &&
      !keeps(places, row.value)
        ? { ...row, value: MASK }
        : row,
    );
}

function decodeQueryText(text: string): string {
  try {
    return decodeURIComponent(text.replace(/\+/g, " "));
  } catch {
    return text;
  }
}

const USERINFO = /^([A-Za-z][A-Za-z0-9+.-]*:\/\/)([^@/?#]*)@/;

/** The URL without the password of its user part or the API key's query value. */
export function maskUrl(url: string, places: SecretPlaces, masker: SecretMasker): string {
  let result = url;
  const userinfo = USERINFO.exec(result);
  if (userinfo) {
    const colon = userinfo[2].indexOf(":");
    const password = colon < 0 ? "" : userinfo[2].slice(colon + 1);
    if (password !== "" && !keeps(places, decodeQueryText(password))) {
      result = `${userinfo[1]}${userinfo[2].slice(0, colon + 1)}${MASK}@${result.slice(userinfo[0].length)}`;
    }
  }
  if (places.apiKeyQuery !== null) {
    const { base, query, fragment } = splitUrl(result);
    if (query !== null) {
      const pieces = query.split("&").map((piece) => {
        const eq = piece.indexOf("=");
        if (eq < 0 || decodeQueryText(piece.slice(0, eq)) !== places.apiKeyQuery) return piece;
        const value = decodeQueryText(piece.slice(eq + 1));
        return value === "" || keeps(places, value) ? piece : `${piece.slice(0, eq + 1)}${MASK}`;
      });
      result = `${base}?${pieces.join("&")}${fragment}`;
    }
  }
  return masker.text(result);
}

/** Secrets a URL carries in its secret places. */
export function urlSecrets(url: string, places: SecretPlaces): string[] {
  const found: string[] = [];
  const userinfo = USERINFO.exec(url);
  if (userinfo && userinfo[2].includes(":")) {
    const password = userinfo[2].slice(userinfo[2].indexOf(":") + 1);
    found.push(password, decodeQueryText(password));
  }
  const { query } = splitUrl(url);
  if (places.apiKeyQuery !== null && query !== null) {
    for (const piece of query.split("&")) {
      const eq = piece.indexOf("=");
      if (eq >= 0 && decodeQueryText(piece.slice(0, eq)) === places.apiKeyQuery) {
        found.push(piece.slice(eq + 1), decodeQueryText(piece.slice(eq + 1)));
      }
    }
  }
  return found;
}

export function maskAuth(
  auth: RequestAuth | undefined,
  places: SecretPlaces,
  masker: SecretMasker,
): RequestAuth | undefined {
  const hide = (value: string) => (value === "" || keeps(places, value) ? value : MASK);
  switch (auth?.type) {
    case "bearer":
      return { ...auth, token: hide(auth.token) };
    case "basic":
      return { ...auth, username: masker.text(auth.username), password: hide(auth.password) };
    case "apikey":
      return { ...auth, key: masker.text(auth.key), value: hide(auth.value) };
    default:
      return auth;
  }
}

/** The secret fields of an auth. */
export function authSecrets(auth: RequestAuth | undefined): string[] {
  switch (auth?.type) {
    case "bearer":
      return [auth.token.trim()];
    case "basic":
      return [auth.password];
    case "apikey":
      return [auth.value.trim()];
    default:
      return [];
  }
}

/** Found credentials long enough to be searched for in other texts. */
export function searchable(found: Iterable<string>): string[] {
  return [...found].filter((secret) => secret.length >= MIN_FOUND_SECRET_LENGTH && secret !== MASK);
}
