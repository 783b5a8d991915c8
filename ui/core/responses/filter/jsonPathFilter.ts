// A JSONPath filter over a parsed body, with jsonpath-plus: its result is the list of every value
// the path selects, and its failures are said in words a user can act on. Filter expressions
// (`[?(@.price > 10)]`) run in jsonpath-plus's own safe evaluator, never as page script.

import { JSONPath } from "jsonpath-plus";

export type FilterOutcome = { values: unknown[] } | { error: string };

/** Its own message, without the library's "jsonPath: " prefix and trailing echo of the expression. */
function messageOf(error: unknown): string {
  const text = error instanceof Error ? error.message : String(error);
  return text.replace(/^jsonPath:\s*/i, "").replace(/:\s*@[^:]*$/, "");
}

const PAIRS: Record<string, string> = { "[": "]", "(": ")" };

/** The first bracket or parenthesis left open or closed without opening, outside quoted names; null when all pair up. */
function unpaired(path: string): string | null {
  const open: string[] = [];
  let quote: string | null = null;
  for (let at = 0; at < path.length; at++) {
    const c = path[at];
    if (quote) {
      if (c === "\\") at++;
      else if (c === quote) quote = null;
    } else if (c === "'" || c === '"') quote = c;
    else if (c in PAIRS) open.push(c);
    else if (c === "]" || c === ")") {
      if (PAIRS[open.pop() ?? ""] !== c) return `The ${c} at character ${at + 1} closes nothing that is open`;
    }
  }
  if (quote) return `The quote ${quote} is not closed`;
  const last = open.pop();
  return last ? `A ${last} is opened and not closed with ${PAIRS[last]}` : null;
}

export function applyJsonPath(value: unknown, path: string): FilterOutcome {
  const trimmed = path.trim();
  if (!trimmed.startsWith("$")) {
    return { error: "A JSONPath starts with $, the whole body: for example $.items[0] or $..name" };
  }
  const pairing = unpaired(trimmed);
  if (pairing) return { error: pairing };
  let values: unknown;
  try {
    values = JSONPath({ path: trimmed, json: value as object, wrap: true, eval: "safe" });
  } catch (error) {
    return { error: `The filter could not be read or run: ${messageOf(error)}` };
  }
  return { values: Array.isArray(values) ? values : [] };
}
