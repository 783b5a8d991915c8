import { useCallback, useEffect, useRef, useState } from "react";
import { notify } from "../../core";
import { copyTextFor, copyTextLater } from "./copyText";
import { writeClipboard } from "./writeClipboard";

/** How long the check mark shows after a copy. */
const COPIED_MS = 2000;

const COPY_FAILED_TEXT = "Failed to copy response";

/**
 * Copies the body and reports the outcome: the check mark and a success toast once the clipboard
 * has the text, an error toast when it refuses. Each copy clears the check mark 2 s after itself,
 * so a second copy does not stretch the first one's time.
 */
export function useCopyResponse(body: string | (() => Promise<string>) | undefined) {
  const [isCopied, setIsCopied] = useState(false);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    const pending = timers.current;
    return () => {
      mounted.current = false;
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const copy = useCallback(async () => {
    if (!body) return;
    try {
      const text = typeof body === "string" ? copyTextFor(body) : copyTextLater(body());
      if (text === null) return;
      await writeClipboard(text);
    } catch (error) {
      console.error("Failed to copy response:", error);
      notify.error(COPY_FAILED_TEXT);
      return;
    }
    notify.success("Response copied to clipboard");
    if (!mounted.current) return;
    setIsCopied(true);
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      setIsCopied(false);
    }, COPIED_MS);
    timers.current.add(timer);
  }, [body]);

  return { isCopied, copy };
}
