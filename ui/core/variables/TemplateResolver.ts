// Turns `{{name}}` into values for one send. One resolver serves every field of a request (URL,
// headers, auth, body, …), so an unknown name is reported once however often it appears, a
// variable's value is worked out once, and dynamic values come from the one send context.

import { effectiveVariables, type ScopedValue, type VariableScope } from "./variableScopes";
import { findTemplateTokens, isDynamicName } from "./templateTokens";
import { MAX_VARIABLE_DEPTH, VariableError } from "./variableErrors";
import { SendContext } from "./sendContext";

interface Resolved {
  value: string;
  /** The longest chain of variables this value passes through, itself first. */
  deepest: readonly string[];
}

export class TemplateResolver {
  private readonly variables: ReadonlyMap<string, ScopedValue>;
  private readonly context: SendContext;
  private readonly resolved = new Map<string, Resolved>();
  private readonly unknown = new Set<string>();

  constructor(scopes: readonly VariableScope[], context: SendContext = new SendContext()) {
    this.variables = effectiveVariables(scopes);
    this.context = context;
  }

  /**
   * The text with every known name replaced by its fully resolved value. Unknown names stay as
   * typed and are added to `unresolved`. Throws VariableError on a cycle or a chain nested deeper
   * than MAX_VARIABLE_DEPTH, for which nothing may be sent.
   */
  resolve(text: string): string {
    return this.substitute(text, []).value;
  }

  /** Names met so far that no scope defines (and unknown `$names`), each once, in order of first appearance. */
  get unresolved(): readonly string[] {
    return [...this.unknown];
  }

  /** Where a name's value comes from, or undefined when no scope defines it. */
  lookup(name: string): ScopedValue | undefined {
    return this.variables.get(name);
  }

  // `stack` holds the variables being resolved around this text, outermost first.
  private substitute(text: string, stack: readonly string[]): Resolved {
    const tokens = findTemplateTokens(text);
    if (tokens.length === 0) return { value: text, deepest: [] };
    let value = "";
    let deepest: readonly string[] = [];
    let copiedUpTo = 0;
    for (const token of tokens) {
      const replacement = this.valueOf(token.name, stack);
      value += text.slice(copiedUpTo, token.start);
      copiedUpTo = token.end;
      if (replacement === undefined) {
        this.unknown.add(token.name);
        value += text.slice(token.start, token.end);
        continue;
      }
      value += replacement.value;
      if (replacement.deepest.length > deepest.length) deepest = replacement.deepest;
    }
    return { value: value + text.slice(copiedUpTo), deepest };
  }

  private valueOf(name: string, stack: readonly string[]): Resolved | undefined {
    if (isDynamicName(name)) {
      const value = this.context.dynamicValue(name);
      return value === undefined ? undefined : { value, deepest: [] };
    }
    const cycleStart = stack.indexOf(name);
    if (cycleStart >= 0) throw new VariableError("cycle", [...stack.slice(cycleStart), name]);

    let resolved = this.resolved.get(name);
    if (resolved === undefined) {
      const scoped = this.variables.get(name);
      if (scoped === undefined) return undefined;
      // Stop at the first name past the limit rather than follow a long chain to its end.
      if (stack.length >= MAX_VARIABLE_DEPTH) throw new VariableError("depth", [...stack, name]);
      const inner = this.substitute(scoped.value, [...stack, name]);
      resolved = { value: inner.value, deepest: [name, ...inner.deepest] };
      this.resolved.set(name, resolved);
    }
    // A value worked out earlier, from a shallower place, may still be too deep from here.
    if (stack.length + resolved.deepest.length > MAX_VARIABLE_DEPTH) {
      throw new VariableError("depth", [...stack, ...resolved.deepest]);
    }
    return resolved;
  }
}

/** The result of resolving a single text on its own. */
export interface TemplateResult {
  text: string;
  unresolved: readonly string[];
}

/** Resolves one text against the scopes; for a whole request, share one TemplateResolver instead. */
export function resolveTemplate(
  text: string,
  scopes: readonly VariableScope[],
  context: SendContext = new SendContext(),
): TemplateResult {
  const resolver = new TemplateResolver(scopes, context);
  return { text: resolver.resolve(text), unresolved: resolver.unresolved };
}
