// Splits a JSON text into the coloured tokens of the body editor: keys (with their colon and any
// white space before it), strings, booleans, null and numbers. Text between tokens keeps the base
// colour. The result is data, never markup, so every character of the text is shown as itself.

import { scanJsonTokens, TOKEN_KINDS, type TokenKind } from "../../../../core";

export interface HighlightToken {
  kind: TokenKind;
  start: number;
  end: number;
  text: string;
}

export function highlightJson(text: string): HighlightToken[] {
  const tokens: HighlightToken[] = [];
  scanJsonTokens(text, 0, {
    token(kind, start, end) {
      tokens.push({ kind: TOKEN_KINDS[kind], start, end, text: text.slice(start, end) });
    },
    failedQuote() {},
  });
  return tokens;
}
