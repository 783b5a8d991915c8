// Reading JSON tokens straight out of the body text. The scanner validates with these exactly as
// JSON.parse does (same grammar, same white space); the view and the copy use them again to
// decode the few tokens they need.

const QUOTE = 34;
const BACKSLASH = 92;

function isHexDigit(c: number): boolean {
  return (c >= 48 && c <= 57) || (c >= 65 && c <= 70) || (c >= 97 && c <= 102);
}

function isEscapeLetter(c: number): boolean {
  // " \ / b f n r t
  return c === 34 || c === 92 || c === 47 || c === 98 || c === 102 || c === 110 || c === 114 || c === 116;
}

/** Index past the string that opens at `quote`, or -1 where JSON.parse would reject it. */
export function scanString(text: string, quote: number): number {
  let at = quote + 1;
  for (;;) {
    const c = text.charCodeAt(at);
    if (c === QUOTE) return at + 1;
    if (c === BACKSLASH) {
      const escape = text.charCodeAt(at + 1);
      if (escape === 117) {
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

/** Index past the number that starts at `start`, or -1 where JSON.parse would reject it. */
export function scanNumber(text: string, start: number): number {
  let at = start;
  let c = text.charCodeAt(at);
  if (c === 45) c = text.charCodeAt(++at);
  if (c === 48) {
    c = text.charCodeAt(++at);
  } else if (c >= 49 && c <= 57) {
    do c = text.charCodeAt(++at);
    while (c >= 48 && c <= 57);
  } else {
    return -1;
  }
  if (c === 46) {
    c = text.charCodeAt(++at);
    if (!(c >= 48 && c <= 57)) return -1;
    do c = text.charCodeAt(++at);
    while (c >= 48 && c <= 57);
  }
  if (c === 101 || c === 69) {
    c = text.charCodeAt(++at);
    if (c === 43 || c === 45) c = text.charCodeAt(++at);
    if (!(c >= 48 && c <= 57)) return -1;
    do c = text.charCodeAt(++at);
    while (c >= 48 && c <= 57);
  }
  return at;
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

/** The number's source for a valid number that starts at `start`. */
export function rawNumber(text: string, start: number): string {
  return text.slice(start, scanNumber(text, start));
}

const MAX_ARRAY_INDEX = 4294967294;

/**
 * Whether a key is an array index ("0", "12"; no sign, no leading zero, below 2^32 - 1): such keys
 * come first, in numeric order, in an object's own keys, and so in JSON.parse's result.
 */
export function isArrayIndexKey(key: string): boolean {
  const length = key.length;
  if (length === 0 || length > 10) return false;
  const first = key.charCodeAt(0);
  if (first < 48 || first > 57 || (first === 48 && length > 1)) return false;
  for (let i = 1; i < length; i++) {
    const c = key.charCodeAt(i);
    if (c < 48 || c > 57) return false;
  }
  return length < 10 || Number(key) <= MAX_ARRAY_INDEX;
}

/** 32-bit FNV-1a over UTF-16 code units; only used to spot keys that might repeat. */
export function hashKey(key: string): number {
  let hash = 0x811c9dc5;
  for (let i = 0; i < key.length; i++) hash = Math.imul(hash ^ key.charCodeAt(i), 0x01000193);
  return hash;
}
