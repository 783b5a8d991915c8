// The one effective request: what is on screen plus the active scopes of variables, turned into
// the exact call. Every `{{name}}` is resolved in every part that is sent (URL, params, header
// names and values, each auth field, text bodies, form field names and values) by one resolver,
// so a name is reported once and a dynamic value is the same wherever it appears. Send and
// "Copy as cURL" both start here, so a copied command is the request Send makes. What the
// request's folders give it (headers, auth) is laid on first, so their `{{name}}` resolve too;
// the folders' variables come in with the scopes (see scopesWithFolders).

import type { Inheritance } from "../folders/inheritance";
import { TemplateResolver } from "../variables/TemplateResolver";
import { SendContext } from "../variables/sendContext";
import type { VariableScope } from "../variables/variableScopes";
import type { RequestAuth } from "./auth";
import { isFormBodyType } from "./formFields";
import { buildHttpRequest, formFieldsOf, type HttpRequestArgs } from "./httpRequest";
import { withInheritance } from "./inheritedParts";
import { sentRows, type KeyValueRow } from "./keyValueRows";
import type { RequestContent } from "./types";

const isSentRow = (row: KeyValueRow) => sentRows([row]).length === 1;

export interface EffectiveRequest {
  /** The request with its variables resolved: what the call (or a cURL command) is built from. */
  content: RequestContent;
  call: HttpRequestArgs;
  /** Names no scope defines, each once, in the order they first appear; they are sent as typed. */
  unresolved: readonly string[];
}

export interface EffectiveOptions {
  /** One per send; a fresh one by default. */
  context?: SendContext;
  /** Fixes the multipart boundary (tests, or a copy that must match a send). */
  boundary?: string;
  /** What the request's folders give it; none for a request at the top level. */
  inheritance?: Inheritance;
}

// Only rows that are sent are resolved: a name in a switched-off row is not asked about, and the
// row stays as typed.
function resolveRows(rows: readonly KeyValueRow[] | undefined, resolve: (text: string) => string) {
  return rows?.map((row) => (isSentRow(row) ? { ...row, key: resolve(row.key), value: resolve(row.value) } : row));
}

function resolveAuth(auth: RequestAuth | undefined, resolve: (text: string) => string): RequestAuth | undefined {
  switch (auth?.type) {
    case "bearer":
      return { ...auth, token: resolve(auth.token) };
    case "basic":
      return { ...auth, username: resolve(auth.username), password: resolve(auth.password) };
    case "apikey":
      return { ...auth, key: resolve(auth.key), value: resolve(auth.value) };
    default:
      return auth;
  }
}

/**
 * The request's content with every variable resolved, in the order a reader meets them: URL,
 * params, headers, auth, body. Throws VariableError on a cycle or too deep a chain.
 */
export function resolveRequestContent(content: RequestContent, resolver: TemplateResolver): RequestContent {
  const resolve = (text: string) => resolver.resolve(text);
  const form = isFormBodyType(content.body_type);
  return {
    ...content,
    url: resolve(content.url),
    params: resolveRows(content.params, resolve),
    headers: resolveRows(content.headers, resolve),
    auth: resolveAuth(content.auth, resolve),
    body: form || content.body == null ? content.body : resolve(content.body),
    formFields: form ? resolveRows(formFieldsOf(content), resolve) : content.formFields,
  };
}

export function effectiveRequest(
  content: RequestContent,
  scopes: readonly VariableScope[],
  options: EffectiveOptions = {},
): EffectiveRequest {
  const resolver = new TemplateResolver(scopes, options.context ?? new SendContext());
  const resolved = resolveRequestContent(withInheritance(content, options.inheritance), resolver);
  return {
    content: resolved,
    call: buildHttpRequest(resolved, { boundary: options.boundary }),
    unresolved: resolver.unresolved,
  };
}
