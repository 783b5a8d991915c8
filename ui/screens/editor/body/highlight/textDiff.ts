// The unchanged head and tail of two versions of a text, found in fixed-size blocks first: string
// equality on a block runs natively, which beats comparing a megabyte one character at a time.

const BLOCK = 4096;

export function commonPrefixLength(a: string, b: string): number {
  const max = Math.min(a.length, b.length);
  let i = 0;
  while (i + BLOCK <= max && a.slice(i, i + BLOCK) === b.slice(i, i + BLOCK)) i += BLOCK;
  while (i < max && a.charCodeAt(i) === b.charCodeAt(i)) i += 1;
  return i;
}

/** Length of the common tail, at most `limit` characters long. */
export function commonSuffixLength(a: string, b: string, limit: number): number {
  const max = Math.min(limit, a.length, b.length);
  let i = 0;
  while (
    i + BLOCK <= max &&
    a.slice(a.length - i - BLOCK, a.length - i) === b.slice(b.length - i - BLOCK, b.length - i)
  ) {
    i += BLOCK;
  }
  while (i < max && a.charCodeAt(a.length - 1 - i) === b.charCodeAt(b.length - 1 - i)) i += 1;
  return i;
}
