// The characters JSON text is read by, as UTF-16 code units: both the body editor's colouring and
// the response tree look at one unit at a time, and these are the classes they ask about. Past the
// end of a text charCodeAt gives NaN, which belongs to no class, so a scan stops there by itself.

export const QUOTE = 0x22;
export const BACKSLASH = 0x5c;
export const COLON = 0x3a;
export const MINUS = 0x2d;
export const PLUS = 0x2b;
export const DOT = 0x2e;

export function isDigit(c: number): boolean {
  return c >= 0x30 && c <= 0x39;
}

export function isHexDigit(c: number): boolean {
  return isDigit(c) || (c >= 0x41 && c <= 0x46) || (c >= 0x61 && c <= 0x66);
}

/** ASCII letters and digits: `[a-zA-Z0-9]`. */
export function isAsciiLetterOrDigit(c: number): boolean {
  return isDigit(c) || (c >= 0x41 && c <= 0x5a) || (c >= 0x61 && c <= 0x7a);
}

/** `\w` without the u flag: ASCII letters, digits and underscore. */
export function isWordChar(c: number): boolean {
  return isAsciiLetterOrDigit(c) || c === 0x5f;
}

/** The letters JSON allows after a backslash besides `u`: " \ / b f n r t. */
export function isEscapeLetter(c: number): boolean {
  return c === 0x22 || c === 0x5c || c === 0x2f || c === 0x62 || c === 0x66 || c === 0x6e || c === 0x72 || c === 0x74;
}

/** `\s` of a regular expression: ECMAScript white space and line terminators. */
export function isRegExpSpace(c: number): boolean {
  if (c <= 0x20) return c === 0x20 || (c >= 0x09 && c <= 0x0d);
  if (c < 0xa0) return false;
  return (
    c === 0xa0 ||
    c === 0x1680 ||
    (c >= 0x2000 && c <= 0x200a) ||
    c === 0x2028 ||
    c === 0x2029 ||
    c === 0x202f ||
    c === 0x205f ||
    c === 0x3000 ||
    c === 0xfeff
  );
}
