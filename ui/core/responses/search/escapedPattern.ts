// A JSON string may write any character as an escape (`\u00e9` for "é", `\"`, `\n`, a character
// beyond the BMP as two `\u` escapes), and a search of a JSON body looks for the text as the user
// reads it. So each query character that may be written escaped becomes an alternation of its
// escapes and (where a string may hold it as it is) its own form; the match's length in the body
// then varies, and the finder keeps it. Every other character stays literal, so a plain query
// keeps the engine's fast literal search. ASCII letters and digits are taken only as themselves:
// `\u0041` for "A" is legal but practically unseen, and taking it would slow every query.

import type { SearchQuery } from "./searchQuery";

/** The two-character escapes, by the code unit they stand for. */
const SHORT_ESCAPES = new Map<number, string>([
  [0x22, '"'],
  [0x5c, "\\"],
  [0x2f, "/"],
  [0x08, "b"],
  [0x0c, "f"],
  [0x0a, "n"],
  [0x0d, "r"],
  [0x09, "t"],
]);

/** Whether a JSON text may hold the code unit escaped: non-ASCII, a control character, `"`, `\` or `/`. */
function mayBeEscaped(unit: number): boolean {
  return unit >= 0x7f || unit < 0x20 || SHORT_ESCAPES.has(unit);
}

/** Whether any character of the query may be written escaped in a JSON text. */
export function hasEscapableCharacter(text: string): boolean {
  for (let at = 0; at < text.length; at++) if (mayBeEscaped(text.charCodeAt(at))) return true;
  return false;
}

/** The regular expression source for `\uXXXX` of one code unit, its hex digits in either case. */
function unicodeEscapeSource(unit: number): string {
  const hex = unit.toString(16).padStart(4, "0");
  return "\\\\u" + hex.replace(/[a-f]/g, (digit) => `[${digit}${digit.toUpperCase()}]`);
}

/** A code unit as a regular expression escape, whatever it is. */
function unitSource(unit: number): string {
  return "\\u" + unit.toString(16).padStart(4, "0");
}

/** The code unit and, when case is ignored, its other cases (those of one code unit). */
function caseVariants(unit: number, caseSensitive: boolean): number[] {
  const units = [unit];
  if (caseSensitive) return units;
  const char = String.fromCharCode(unit);
  for (const variant of [char.toLowerCase(), char.toUpperCase()]) {
    const code = variant.charCodeAt(0);
    if (variant.length === 1 && !units.includes(code)) units.push(code);
  }
  return units;
}

/**
 * The source matching one query code unit in a JSON text: its escapes first (so that at a
 * backslash the whole escape is taken), then the unit itself. A backslash or a quote never stands
 * for itself inside a JSON string, so those have only their escapes; a literal backslash in the
 * pattern could otherwise match the start of another character's escape.
 */
function escapableUnitSource(unit: number, caseSensitive: boolean): string {
  const forms: string[] = [];
  for (const variant of caseVariants(unit, caseSensitive)) {
    const short = SHORT_ESCAPES.get(variant);
    if (short !== undefined) forms.push("\\\\" + (short === "\\" || short === "/" ? "\\" + short : short));
    forms.push(unicodeEscapeSource(variant));
  }
  if (unit !== 0x5c && unit !== 0x22) forms.push(unitSource(unit));
  return `(?:${forms.join("|")})`;
}

/** A pattern finding the query in a JSON text through escapes (see above). */
export function escapedPattern(query: SearchQuery): RegExp {
  let source = "";
  for (let at = 0; at < query.text.length; at++) {
    const unit = query.text.charCodeAt(at);
    source += mayBeEscaped(unit)
      ? escapableUnitSource(unit, query.caseSensitive)
      : query.text[at].replace(/[.*+?^${}()|[\]\\/-]/g, "\\$&");
  }
  return new RegExp(source, query.caseSensitive ? "g" : "gi");
}

/**
 * Whether `at` lies inside an escape of a JSON text (after its backslash), where no character
 * the user reads starts. A backslash starts an escape when an even number of backslashes comes
 * before it; `\u` escapes run four characters further.
 */
export function isInsideEscape(text: string, at: number): boolean {
  if (backslashesBefore(text, at) % 2 === 1) return true;
  for (let start = at - 5; start <= at - 2; start++) {
    if (
      start >= 0 &&
      text.charCodeAt(start) === 0x5c &&
      text.charCodeAt(start + 1) === 0x75 &&
      backslashesBefore(text, start) % 2 === 0
    )
      return true;
  }
  return false;
}

function backslashesBefore(text: string, at: number): number {
  let count = 0;
  while (at - 1 - count >= 0 && text.charCodeAt(at - 1 - count) === 0x5c) count++;
  return count;
}
