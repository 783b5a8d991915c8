// Whether the editor's text parses as JSON, true until the first change. Up to a size that parses
// well within a frame the answer comes with the change itself; a larger text is parsed once the
// typed character has been painted, and only the latest such text, so that typing in a large
// body never waits for a full parse.

import { useCallback, useEffect, useRef, useState } from "react";

export const IMMEDIATE_PARSE_LIMIT = 64 * 1024;

function parses(text: string): boolean {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
}

function afterNextPaint(run: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(run, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    if (timer !== undefined) clearTimeout(timer);
  };
}

export function useJsonValidity(): [isValidJson: boolean, check: (text: string) => void] {
  const [isValidJson, setIsValidJson] = useState(true);
  const waiting = useRef<string | null>(null);
  const cancel = useRef<(() => void) | null>(null);

  useEffect(() => () => cancel.current?.(), []);

  const check = useCallback((text: string) => {
    if (text.length <= IMMEDIATE_PARSE_LIMIT) {
      waiting.current = null;
      setIsValidJson(parses(text));
      return;
    }
    waiting.current = text;
    if (cancel.current) return;
    cancel.current = afterNextPaint(() => {
      cancel.current = null;
      const latest = waiting.current;
      waiting.current = null;
      if (latest !== null) setIsValidJson(parses(latest));
    });
  }, []);

  return [isValidJson, check];
}
