// Whether the editor's text parses as JSON, true until the first change. Up to a size that parses
// well within a frame the answer comes with the change itself; a larger text is parsed once the
// typed character has been painted, and only the latest such text, so that typing in a large
// body never waits for a full parse.
//
// The text is judged as it will be sent: `{{name}}` resolved against the active scopes first, so
// `{"n": {{n}}}` with n = 5 is valid, while a name no scope defines stays as typed and so leaves
// the text invalid. When the variables themselves cannot be resolved (a cycle), the send refuses
// with its own message, and the border judges the text as typed.

import { useCallback, useEffect, useRef, useState } from "react";
import { TemplateResolver, VariableError, type VariableScope } from "../../../core";
import { afterNextPaint } from "./afterNextPaint";

export const IMMEDIATE_PARSE_LIMIT = 64 * 1024;

function asSent(text: string, scopes: readonly VariableScope[]): string {
  if (!text.includes("{{")) return text;
  try {
    return new TemplateResolver(scopes).resolve(text);
  } catch (error) {
    if (error instanceof VariableError) return text;
    throw error;
  }
}

function parses(text: string, scopes: readonly VariableScope[]): boolean {
  try {
    JSON.parse(asSent(text, scopes));
    return true;
  } catch {
    return false;
  }
}

export function useJsonValidity(
  scopes: readonly VariableScope[],
): [isValidJson: boolean, check: (text: string) => void] {
  const [isValidJson, setIsValidJson] = useState(true);
  const waiting = useRef<string | null>(null);
  const cancel = useRef<(() => void) | null>(null);
  // Read when a check runs, so a check keeps its identity while the scopes change.
  const scopesRef = useRef(scopes);
  // The last text judged; null until the first change, while the border stays grey.
  const lastChecked = useRef<string | null>(null);

  useEffect(() => () => cancel.current?.(), []);

  const check = useCallback((text: string) => {
    lastChecked.current = text;
    if (text.length <= IMMEDIATE_PARSE_LIMIT) {
      waiting.current = null;
      setIsValidJson(parses(text, scopesRef.current));
      return;
    }
    waiting.current = text;
    if (cancel.current) return;
    cancel.current = afterNextPaint(() => {
      cancel.current = null;
      const latest = waiting.current;
      waiting.current = null;
      if (latest !== null) setIsValidJson(parses(latest, scopesRef.current));
    });
  }, []);

  // Another environment or an edited variable can make the same text valid or not.
  useEffect(() => {
    if (scopesRef.current === scopes) return;
    scopesRef.current = scopes;
    if (lastChecked.current !== null) check(lastChecked.current);
  }, [scopes, check]);

  return [isValidJson, check];
}
