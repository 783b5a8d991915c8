// Bytes from the host's base64 text. A 16 MiB piece is decoded natively where the engine can
// (Uint8Array.fromBase64), else through atob.

type WithFromBase64 = typeof Uint8Array & { fromBase64?: (text: string) => Uint8Array };

export function base64Bytes(text: string): Uint8Array {
  const typed = Uint8Array as WithFromBase64;
  if (typed.fromBase64) return typed.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
