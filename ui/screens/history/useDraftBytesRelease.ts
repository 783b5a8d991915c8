// The raw bytes of a send from a history draft are kept by the host under the draft's key
// (`history:<entry id>`) for its Save and image preview. Nothing else can reach them once the draft
// ends, so they are let go then, rather than with the project's tab.
import { useEffect, type RefObject } from "react";
import { responseController } from "../../core";

/**
 * Releases the bytes kept under `key` when that draft ends: another entry, request or folder
 * opened, the same entry opened afresh (a new `opening`), the draft saved as a request, or the
 * workspace closed. `key` is null while no draft is shown; `shownKey` follows it, for a send that
 * ends after its draft did (see releaseIfLeft). A key that kept nothing asks the host nothing,
 * and a key is released once however many of these happen.
 */
export function useDraftBytesRelease(shownKey: RefObject<string | null>, key: string | null, opening: number): void {
  useEffect(() => {
    if (key === null) return;
    shownKey.current = key;
    return () => {
      shownKey.current = null;
      void responseController.release(key);
    };
  }, [shownKey, key, opening]);
}

/** A send from a draft that was left while it was in flight: its bytes are let go as it ends. */
export function releaseIfLeft(shownKey: RefObject<string | null>, key: string): void {
  if (shownKey.current !== key) void responseController.release(key);
}
