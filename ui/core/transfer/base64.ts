// The bytes of Base64 text, as the host hands over a file's contents or a response's kept bytes.
// The engine's own decoder where it has one (Uint8Array.fromBase64); else this loop, since atob
// would give a string of one character a byte that then has to be copied again.

type WithFromBase64 = typeof Uint8Array & { fromBase64?: (text: string) => Uint8Array };

const VALUES = new Int16Array(128).fill(-1);
for (const [index, char] of [..."ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"].entries()) {
  VALUES[char.charCodeAt(0)] = index;
}

export function bytesFromBase64(text: string): Uint8Array {
  const native = (Uint8Array as WithFromBase64).fromBase64;
  if (native) return native(text);
  const end = text.endsWith("==") ? text.length - 2 : text.endsWith("=") ? text.length - 1 : text.length;
  const out = new Uint8Array(Math.floor((end * 3) / 4));
  let bits = 0;
  let count = 0;
  let written = 0;
  for (let i = 0; i < end; i++) {
    const code = text.charCodeAt(i);
    const value = code < 128 ? VALUES[code] : -1;
    if (value < 0) throw new Error(`not Base64: character ${i + 1} is ${JSON.stringify(text[i])}`);
    bits = (bits << 6) | value;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out[written++] = (bits >> count) & 0xff;
    }
  }
  return out.subarray(0, written);
}
