// Writes text to the system clipboard and settles once the clipboard has taken it or refused.

import type { CopyText } from "./copyText";

/**
 * A text that is not ready yet is handed over as a promise inside a ClipboardItem where the engine
 * has one: WebKit accepts a clipboard write only while the click that asked for it is fresh, and
 * writing a large pretty-printed body can take longer than that.
 */
export async function writeClipboard(text: CopyText): Promise<void> {
  const clipboard = typeof navigator === "undefined" ? undefined : navigator.clipboard;
  if (!clipboard) throw new Error("No clipboard is available");
  if (typeof text === "string") return clipboard.writeText(text);
  if (typeof ClipboardItem === "function" && typeof clipboard.write === "function") {
    return clipboard.write([new ClipboardItem({ "text/plain": text.then((late) => late.blob()) })]);
  }
  return clipboard.writeText((await text).text());
}
