// The bytes of an imported file as text. Exports are UTF-8, with or without a byte-order mark;
// some older tools wrote UTF-16 with one. Anything else is refused rather than guessed at, since
// a wrong guess would import garbled names and values without a word.

import { ImportError } from "./importErrors";

function decode(encoding: string, bytes: Uint8Array, name: string): string {
  // The lenient decoder is several times faster on a large file; only text that came out with a
  // replacement character is decoded again strictly, to tell a broken file from one that holds
  // U+FFFD itself.
  const text = new TextDecoder(encoding, { ignoreBOM: false }).decode(bytes);
  if (!text.includes("\uFFFD")) return text;
  try {
    return new TextDecoder(encoding, { fatal: true, ignoreBOM: false }).decode(bytes);
  } catch {
    throw new ImportError(
      `${name} is not text Ostrelan can read: it is neither UTF-8 nor UTF-16 with a byte-order mark (is it a binary file?).`,
    );
  }
}

export function decodeText(bytes: Uint8Array, name: string): string {
  // TextDecoder drops the byte-order mark of the encoding it was asked for.
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return decode("utf-16le", bytes, name);
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return decode("utf-16be", bytes, name);
  return decode("utf-8", bytes, name);
}
