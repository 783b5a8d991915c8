// A Postman request's URL: a plain string, or an object whose `raw` text is the URL as typed.
// Objects without `raw` are common in real exports and are put back together from their parts;
// rows switched off in `query` are not in the URL and stay in the params as switched-off rows;
// a path segment ":name" becomes "{{name}}", its value going to the variables around it.

import type { KeyValueRow } from "../requests/keyValueRows";
import { splitUrl, syncParamsFromUrl } from "../requests/queryString";
import { isVariableName } from "../variables/templateTokens";
import { isObject, isTrue, listAt, textAt } from "./fieldReaders";

export interface PostmanUrl {
  url: string;
  params: KeyValueRow[];
  /** The path variables the URL names ("{{name}}" now), with the values the file gives them. */
  pathVariables: Array<{ key: string; value: string }>;
}

function joined(value: unknown, separator: string, path: string): string {
  if (!Array.isArray(value)) return textAt(value, path);
  return value
    .map((part, k) => (isObject(part) ? textAt(part.value, `${path}[${k}].value`) : textAt(part, `${path}[${k}]`)))
    .join(separator);
}

function rebuilt(url: Record<string, unknown>, path: string, query: readonly KeyValueRow[]): string {
  const protocol = textAt(url.protocol, `${path}.protocol`).replace(/:(\/\/)?$/, "");
  const host = joined(url.host, ".", `${path}.host`);
  const port = textAt(url.port, `${path}.port`);
  let pathText = joined(url.path, "/", `${path}.path`);
  if (pathText !== "" && !pathText.startsWith("/")) pathText = `/${pathText}`;
  // Written as typed, as Postman writes `raw`, but for what would split the query apart.
  const piece = (text: string) => text.replace(/[&#]/g, (c) => (c === "&" ? "%26" : "%23"));
  const pieces = query
    .filter((row) => row.active)
    .map((row) => (row.value === "" ? piece(row.key) : `${piece(row.key).replace(/=/g, "%3D")}=${piece(row.value)}`));
  const hash = textAt(url.hash, `${path}.hash`);
  return (
    (protocol ? `${protocol}://` : "") +
    host +
    (port ? `:${port}` : "") +
    pathText +
    (pieces.length > 0 ? `?${pieces.join("&")}` : "") +
    (hash ? `#${hash}` : "")
  );
}

// The offset where the URL's path starts: after "scheme://authority", or at the first "/".
function pathStart(base: string): number {
  const scheme = /^[A-Za-z][A-Za-z0-9+.-]*:\/\//.exec(base);
  const from = scheme ? scheme[0].length : 0;
  const slash = base.indexOf("/", from);
  return slash < 0 ? base.length : slash;
}

/** "/users/:id" → "/users/{{id}}", and the names so turned. */
export function pathVariablesAsTemplates(url: string): { url: string; names: string[] } {
  const { base, query, fragment } = splitUrl(url);
  const start = pathStart(base);
  const names: string[] = [];
  const path = base
    .slice(start)
    .split("/")
    .map((segment) => {
      const name = segment.startsWith(":") ? segment.slice(1) : "";
      if (!isVariableName(name)) return segment;
      names.push(name);
      return `{{${name}}}`;
    })
    .join("/");
  if (names.length === 0) return { url, names };
  return { url: base.slice(0, start) + path + (query === null ? "" : `?${query}`) + fragment, names };
}

export function readPostmanUrl(value: unknown, path: string): PostmanUrl {
  if (!isObject(value)) {
    const { url, names } = pathVariablesAsTemplates(textAt(value, path).trim());
    return { url, params: syncParamsFromUrl(url, []), pathVariables: names.map((key) => ({ key, value: "" })) };
  }
  const query = listAt(value.query, `${path}.query`).map((row, k): KeyValueRow => {
    const at = `${path}.query[${k}]`;
    const fields = isObject(row) ? row : {};
    return {
      key: textAt(fields.key, `${at}.key`),
      value: textAt(fields.value, `${at}.value`),
      active: !isTrue(fields.disabled),
    };
  });
  const raw = textAt(value.raw, `${path}.raw`).trim();
  const { url, names } = pathVariablesAsTemplates(raw !== "" ? raw : rebuilt(value, path, query));
  const given = new Map<string, string>();
  listAt(value.variable, `${path}.variable`).forEach((row, k) => {
    if (!isObject(row)) return;
    const key = textAt(row.key ?? row.id, `${path}.variable[${k}].key`);
    if (key !== "" && !given.has(key)) given.set(key, textAt(row.value, `${path}.variable[${k}].value`));
  });
  const pathVariables = names.map((key) => ({ key, value: given.get(key) ?? "" }));
  return { url, params: syncParamsFromUrl(url, query), pathVariables };
}
