// Pasting a curl command line into the URL field fills the request from it instead of pasting
// the text. Anything else pastes as usual. The method is set like every other value, locally
// until Save: writing it at once, as the method picker does, would bring the record's old
// values back over the pasted ones.
import { useCallback } from "react";
import { isCurlCommand, notify, parseCurl } from "../../../core";
import type { DraftChanges } from "../useRequestDraft";
import { draftFromCurl, ignoredNotice } from "./curlImport";

/** Returns the paste handler: true when it took the text, so the field must not paste it. */
export function useCurlPaste(update: (changes: DraftChanges) => void) {
  return useCallback(
    (text: string): boolean => {
      if (!isCurlCommand(text)) return false;
      const parsed = parseCurl(text);
      if (!parsed) return false;
      update(draftFromCurl(parsed));
      const notice = ignoredNotice(parsed.ignored);
      if (notice) notify.info(notice);
      return true;
    },
    [update],
  );
}
