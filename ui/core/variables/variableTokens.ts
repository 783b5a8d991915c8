// What the editor needs to colour `{{name}}` and explain it on hover: each token's place in the
// text, whether it will resolve, and from which scope. Values are left out on purpose: a secret's
// value should be fetched only when the user asks to see it.

import { findTemplateTokens, isDynamicName } from "./templateTokens";
import { effectiveVariables, type VariableScope } from "./variableScopes";
import { isKnownDynamicName } from "./sendContext";

export interface VariableToken {
  /** Index of the first "{" (UTF-16 units, as in the editor's text). */
  start: number;
  /** Index just after the last "}". */
  end: number;
  name: string;
  /** Whether the name resolves: a defined variable or a dynamic value the program computes. */
  known: boolean;
  /** A computed value such as `$uuid`, which has no scope. */
  dynamic: boolean;
  /** The scope whose value wins ("Base", an environment's name, …), for a known variable. */
  source?: string;
  secret: boolean;
}

/** The variable tokens of a text, left to right, with where each resolves from. */
export function listVariableTokens(text: string, scopes: readonly VariableScope[]): VariableToken[] {
  const tokens = findTemplateTokens(text);
  if (tokens.length === 0) return [];
  const variables = effectiveVariables(scopes);
  return tokens.map(({ start, end, name }) => {
    if (isDynamicName(name)) {
      return { start, end, name, known: isKnownDynamicName(name), dynamic: true, secret: false };
    }
    const scoped = variables.get(name);
    if (scoped === undefined) return { start, end, name, known: false, dynamic: false, secret: false };
    return { start, end, name, known: true, dynamic: false, source: scoped.source, secret: scoped.secret };
  });
}
