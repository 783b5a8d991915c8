// A request with what its folders give it laid on: inherited headers the request does not
// override or switch off go first, then its own rows; an auth of "inherit" becomes the auth the
// folders give. The same rule tells the Headers table how to show each inherited header.

import { headerName, NO_INHERITANCE, type InheritedHeader, type Inheritance } from "../folders/inheritance";
import { sentRows } from "./keyValueRows";
import type { RequestContent } from "./types";

/** What becomes of an inherited header in this request. */
export type InheritedHeaderState = "sent" | "overridden" | "off";

export interface InheritedHeaderRow extends InheritedHeader {
  state: InheritedHeaderState;
}

/** Each inherited header with its fate: a sent header of the same name (any case) wins, and the user may switch one off. */
export function inheritedHeaderRows(
  content: Pick<RequestContent, "headers" | "inheritedHeadersOff">,
  inheritance: Inheritance,
): InheritedHeaderRow[] {
  if (inheritance.headers.length === 0) return [];
  const own = new Set(sentRows(content.headers).map((row) => headerName(row.key)));
  const off = new Set(content.inheritedHeadersOff ?? []);
  return inheritance.headers.map((header) => {
    const name = headerName(header.key);
    const state: InheritedHeaderState = own.has(name) ? "overridden" : off.has(name) ? "off" : "sent";
    return { ...header, state };
  });
}

export function withInheritance(content: RequestContent, inheritance: Inheritance = NO_INHERITANCE): RequestContent {
  const inherited = inheritedHeaderRows(content, inheritance)
    .filter((header) => header.state === "sent")
    .map((header) => ({ key: header.key, value: header.value, active: true }));
  return {
    ...content,
    headers: inherited.length === 0 ? content.headers : [...inherited, ...(content.headers ?? [])],
    auth: content.auth?.type === "inherit" ? inheritance.auth : content.auth,
  };
}
