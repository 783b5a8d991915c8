// Object keys as JSON.parse treats them: which ones it puts first, and a cheap hash to spot the
// few objects whose keys repeat.

import { isDigit } from "./characters";

const MAX_ARRAY_INDEX = 4294967294;

/**
 * Whether a key is an array index ("0", "12"; no sign, no leading zero, below 2^32 - 1): such keys
 * come first, in numeric order, in an object's own keys, and so in JSON.parse's result.
 */
export function isArrayIndexKey(key: string): boolean {
  const length = key.length;
  if (length === 0 || length > 10) return false;
  const first = key.charCodeAt(0);
  if (!isDigit(first) || (first === 0x30 && length > 1)) return false;
  for (let i = 1; i < length; i++) if (!isDigit(key.charCodeAt(i))) return false;
  return length < 10 || Number(key) <= MAX_ARRAY_INDEX;
}

/** 32-bit FNV-1a over UTF-16 code units; only used to spot keys that might repeat. */
export function hashKey(key: string): number {
  let hash = 0x811c9dc5;
  for (let i = 0; i < key.length; i++) hash = Math.imul(hash ^ key.charCodeAt(i), 0x01000193);
  return hash;
}
