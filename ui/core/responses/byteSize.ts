// Sizes of bodies as people read them, one convention everywhere (the response bar, the binary
// body's notice, the image caption, the progress line): powers of 1024, one decimal past bytes.

const UNITS = ["KB", "MB", "GB", "TB"] as const;

/** "340 B", "12.5 KB", "1.2 MB". */
export function byteSizeText(bytes: number): string {
  if (!Number.isFinite(bytes) || bytes < 1024) return `${Math.max(0, Math.round(bytes || 0))} B`;
  let value = bytes / 1024;
  let unit = 0;
  // 1023.96 KB rounds to "1024.0 KB": such a value reads better in the next unit.
  while (Number(value.toFixed(1)) >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${value.toFixed(1)} ${UNITS[unit]}`;
}

// A body of 100 MB is encoded a piece at a time into one scratch buffer, never copied whole.
const PIECE = 1 << 20;
const encoder = new TextEncoder();
let scratch: Uint8Array | null = null;

/** A response body's size: the bytes as received when the host kept them, else its text's UTF-8 length. */
export function responseByteSize(response: { body: string; kept?: { size: number } }): number {
  return response.kept?.size ?? utf8ByteLength(response.body);
}

/** The number of bytes `text` takes as UTF-8 (a lone surrogate counts as U+FFFD, as it is sent). */
export function utf8ByteLength(text: string): number {
  if (text.length <= PIECE) return encoder.encode(text).length;
  scratch ??= new Uint8Array(PIECE * 3 + 4);
  let total = 0;
  for (let start = 0; start < text.length;) {
    let end = Math.min(start + PIECE, text.length);
    // A surrogate pair split between two pieces would count as two replacement characters.
    const last = text.charCodeAt(end - 1);
    if (end < text.length && last >= 0xd800 && last <= 0xdbff) end += 1;
    total += encoder.encodeInto(text.slice(start, end), scratch).written;
    start = end;
  }
  return total;
}
