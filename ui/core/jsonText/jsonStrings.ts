// JSON strings read straight out of the body text: the response tree validates with
// jsonStringEnd exactly as JSON.parse does, and the view and the copy decode the few strings they
// need once they know them to be valid.

import { BACKSLASH, QUOTE, isEscapeLetter, isHexDigit } from "./characters";

/** Index past the string that opens at `quote`, or -1 where JSON.parse would reject it. */
export function jsonStringEnd(text: string, quote: number): number {
  let at = quote + 1;
  for (;;) {
    const c = text.charCodeAt(at);
    if (c === QUOTE) return at + 1;
    if (c === BACKSLASH) {
      const escape = text.charCodeAt(at + 1);
      if (escape === 0x75 /* u */) {
        if (!isHexDigit(text.charCodeAt(at + 2)) || !isHexDigit(text.charCodeAt(at + 3))) return -1;
        if (!isHexDigit(text.charCodeAt(at + 4)) || !isHexDigit(text.charCodeAt(at + 5))) return -1;
        at += 6;
      } else if (isEscapeLetter(escape)) {
        at += 2;
      } else {
        return -1;
      }
    } else if (!(c >= 0x20)) {
      // A raw control character, or the end of the text (NaN).
      return -1;
    } else {
      at++;
    }
  }
}

/** Index past a string known to be valid that opens at `quote`. */
function stringEnd(text: string, quote: number): number {
  let from = quote + 1;
  for (;;) {
    const close = text.indexOf('"', from);
    let slashes = 0;
    while (text.charCodeAt(close - 1 - slashes) === BACKSLASH) slashes++;
    if ((slashes & 1) === 0) return close + 1;
    from = close + 1;
  }
}

/** The string's source, quotes included, for a valid string that opens at `quote`. */
export function rawString(text: string, quote: number): string {
  return text.slice(quote, stringEnd(text, quote));
}

/** The decoded value of a valid string that opens at `quote`. */
export function decodeString(text: string, quote: number): string {
  const raw = rawString(text, quote);
  return raw.indexOf("\\") < 0 ? raw.slice(1, -1) : (JSON.parse(raw) as string);
}
