// What the box over a `{{name}}` says: the fully resolved value and the scope it comes from, or
// why there is none. A value that passes through a secret anywhere in its chain is given twice,
// as resolved and with every secret part masked, so the view can show the masked one until asked.

import { SendContext, TemplateResolver, VariableError, type VariableScope, type VariableToken } from "../../../core";

/** What stands in for a secret value until the user asks to see it. */
export const SECRET_MASK = "••••••";

export type VariableDetails =
  | { kind: "value"; name: string; source: string; value: string; masked: string | null }
  | { kind: "dynamic"; name: string }
  | { kind: "unknown-dynamic"; name: string }
  | { kind: "unknown"; name: string; scopesText: string; noEnvironment: boolean }
  | { kind: "error"; name: string; message: string };

function maskedScopes(scopes: readonly VariableScope[]): VariableScope[] {
  return scopes.map((scope) => ({
    source: scope.source,
    variables: scope.variables.map((row) => (row.secret ? { ...row, value: SECRET_MASK } : row)),
  }));
}

/** "Base", "Base or Staging", "Base, Team or Staging". */
function listOfSources(sources: readonly string[]): string {
  if (sources.length <= 1) return sources.join("");
  return `${sources.slice(0, -1).join(", ")} or ${sources.at(-1)}`;
}

export function variableDetails(token: VariableToken, scopes: readonly VariableScope[]): VariableDetails {
  const { name } = token;
  if (token.dynamic) return { kind: token.known ? "dynamic" : "unknown-dynamic", name };
  if (!token.known) {
    const sources = scopes.map((scope) => scope.source);
    return {
      kind: "unknown",
      name,
      scopesText: sources.length === 0 ? "No variables are loaded" : `Not defined in ${listOfSources(sources)}`,
      // The base scope alone: the project has no environment active.
      noEnvironment: sources.length === 1,
    };
  }
  const asTyped = `{{${name}}}`;
  // One context for both, so a dynamic value in the chain is the same in each.
  const context = new SendContext();
  const resolver = new TemplateResolver(scopes, context);
  let value: string;
  try {
    value = resolver.resolve(asTyped);
  } catch (error) {
    if (error instanceof VariableError) return { kind: "error", name, message: error.message };
    throw error;
  }
  const source = resolver.lookup(name)?.source ?? token.source ?? "";
  // Masking changes nothing for a value no secret takes part in.
  const masked = new TemplateResolver(maskedScopes(scopes), context).resolve(asTyped);
  return { kind: "value", name, source, value, masked: masked === value && !token.secret ? null : masked };
}
