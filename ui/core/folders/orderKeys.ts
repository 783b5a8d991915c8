// Order keys: text that sorts in the order the items stand, compared code unit by code unit (as
// SQLite's BINARY collation compares them, so ORDER BY sort_key agrees). A key between any two
// keys always exists, so a move writes the moved row alone. The keys come from the
// fractional-indexing package; this file decides how items without a key (rows from before
// folders had an order) are placed and when they must be given keys.

import { generateKeyBetween, generateNKeysBetween } from "fractional-indexing";

export interface Keyed {
  sort_key: string | null | undefined;
}

/** Code unit order, as the database compares the keys (localeCompare would not agree). */
export function compareKeys(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/**
 * The items in their order: those without a key first, in the order given (the order they
 * were loaded in), then those with a key by key. The sort is stable, so equal keys, which two
 * writers may have made at once, keep the order given.
 */
export function inKeyOrder<T extends Keyed>(items: readonly T[]): T[] {
  return items
    .map((item, index) => ({ item, index }))
    .sort((a, b) => {
      const ka = a.item.sort_key ?? null;
      const kb = b.item.sort_key ?? null;
      if (ka === null || kb === null) return ka === kb ? a.index - b.index : ka === null ? -1 : 1;
      return compareKeys(ka, kb) || a.index - b.index;
    })
    .map(({ item }) => item);
}

/** A key after every key given (the last of a folder's items); the first key when there is none. */
export function keyAfter(last: string | null | undefined): string {
  return generateKeyBetween(last ?? null, null);
}

/**
 * The key for an item placed at `index` among the items of one folder (given in their order,
 * without the placed item). Items whose keys already increase keep them; when one lacks a key or
 * the keys do not increase (two writers made the same key), every item is given a fresh key,
 * once, so that from then on a move writes one row. Returns the placed item's key and the items
 * whose key changes, with their new keys.
 */
export function placeAt<T extends Keyed>(
  siblings: readonly T[],
  index: number,
): { key: string; rekeyed: Array<{ item: T; key: string }> } {
  const ordered = siblings.every((item, i) => {
    const key = item.sort_key ?? null;
    if (key === null) return false;
    const previous = i === 0 ? null : (siblings[i - 1].sort_key ?? null);
    return previous === null ? i === 0 : compareKeys(previous, key) < 0;
  });
  if (ordered) {
    const before = index === 0 ? null : (siblings[index - 1].sort_key as string);
    const after = index >= siblings.length ? null : (siblings[index].sort_key as string);
    return { key: generateKeyBetween(before, after), rekeyed: [] };
  }
  const keys = generateNKeysBetween(null, null, siblings.length + 1);
  const rekeyed = siblings
    .map((item, i) => ({ item, key: keys[i < index ? i : i + 1] }))
    .filter(({ item, key }) => item.sort_key !== key);
  return { key: keys[index], rekeyed };
}
