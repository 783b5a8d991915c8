// Numbers in JSON text. The rule is the JSON grammar's, which the response tree validates with
// exactly as JSON.parse does:
//
//   -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
//
// The body editor colours text that is still being typed, and its colouring pattern reads the
// same three parts more loosely, so that "007", "2." and "1e" are coloured as the user types them:
//
//   -?[0-9]+(\.[0-9]*)?([eE][+-]?[0-9]+)?
//
// leading zeros are allowed, a fraction may have no digits, and an exponent without digits is not
// part of the number rather than a fault in it.

import { DOT, MINUS, PLUS, isDigit } from "./characters";

function digitsEnd(text: string, at: number): number {
  while (isDigit(text.charCodeAt(at))) at++;
  return at;
}

/** Index past the exponent at `at`: `at` itself where none starts, -1 where one starts without digits. */
function exponentEnd(text: string, at: number): number {
  const letter = text.charCodeAt(at);
  if (letter !== 0x65 && letter !== 0x45) return at;
  let digits = at + 1;
  const sign = text.charCodeAt(digits);
  if (sign === PLUS || sign === MINUS) digits++;
  const end = digitsEnd(text, digits);
  return end > digits ? end : -1;
}

/** Index past the JSON number that starts at `start`, or -1 where JSON.parse would reject it. */
export function jsonNumberEnd(text: string, start: number): number {
  let at = text.charCodeAt(start) === MINUS ? start + 1 : start;
  const first = text.charCodeAt(at);
  if (first === 0x30) at++;
  else if (isDigit(first)) at = digitsEnd(text, at + 1);
  else return -1;
  if (text.charCodeAt(at) === DOT) {
    const fraction = at + 1;
    at = digitsEnd(text, fraction);
    if (at === fraction) return -1;
  }
  return exponentEnd(text, at);
}

/** Index past the number the editor colours from `start`, or -1 when none starts there. */
export function colouredNumberEnd(text: string, start: number): number {
  const digits = text.charCodeAt(start) === MINUS ? start + 1 : start;
  let at = digitsEnd(text, digits);
  if (at === digits) return -1;
  if (text.charCodeAt(at) === DOT) at = digitsEnd(text, at + 1);
  const exponent = exponentEnd(text, at);
  return exponent < 0 ? at : exponent;
}

/** The source of a valid JSON number that starts at `start`. */
export function rawNumber(text: string, start: number): string {
  return text.slice(start, jsonNumberEnd(text, start));
}
