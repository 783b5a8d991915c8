// application/x-www-form-urlencoded both ways, exactly as a browser form and URLSearchParams do
// it: spaces become "+", everything but ASCII letters, digits and "*-._" is percent-encoded as
// UTF-8, and on the way back "+" is a space and bad percent sequences are left as they are.
// A pair that came as text (a pasted `curl -d "card[cvc]=123"`) is sent as that text, not encoded
// again: the server may check a signature over the body's bytes, and "[" and "%5B" differ there.

/** "a=1&b=x+y" for [["a", "1"], ["b", "x y"]]. */
export function encodeFormPairs(pairs: ReadonlyArray<readonly [string, string]>): string {
  return new URLSearchParams(pairs.map(([key, value]) => [key, value])).toString();
}

/**
 * One pair as sent: its text as typed while that still reads as the pair (so a renamed or
 * re-valued row, or one whose variables were resolved, is encoded afresh), else encoded.
 */
export function encodeFormPair(key: string, value: string, typed?: string): string {
  if (typed !== undefined && !typed.includes("&")) {
    const [typedKey, typedValue] = decodeFormPair(typed);
    if (typedKey === key && typedValue === value) return typed;
  }
  return encodeFormPairs([[key, value]]);
}

/** The key and value of one "&"-separated piece; a piece without "=" has an empty value. */
export function decodeFormPair(piece: string): [string, string] {
  const equals = piece.indexOf("=");
  const [key, value] = equals < 0 ? [piece, ""] : [piece.slice(0, equals), piece.slice(equals + 1)];
  return [decodeFormComponent(key), decodeFormComponent(value)];
}

// Text without "+", "%" or a lone surrogate decodes to itself. That is most of what a project's
// URLs hold, and each URLSearchParams costs a call into the engine: loading a project of 5,000
// requests (whose query parameters are read back from their URLs) spent most of its page time here.
const CHANGED_BY_DECODING = /[+%\uD800-\uDFFF]/;

// A component never holds "&" (pieces are split on it), so URLSearchParams can decode it as the
// value of a one-pair text; the "x=" in front also keeps a leading "?" from being dropped.
function decodeFormComponent(text: string): string {
  if (!CHANGED_BY_DECODING.test(text)) return text;
  return new URLSearchParams(`x=${text}`).get("x") ?? "";
}
