import { useEffect, useState } from "react";
import { responseController, type SendProgress } from "../../core";

/** How often the pane asks the host how far a send has come. */
export const PROGRESS_POLL_MS = 250;

/**
 * The progress of the send under `requestId`, asked of the host every PROGRESS_POLL_MS while it
 * is set; null before the first answer and once it is unset. One question at a time: the next
 * is asked only after the last has been answered, so a busy host never gets a queue of them.
 */
export function useSendProgress(requestId: string | null): SendProgress | null {
  const [progress, setProgress] = useState<SendProgress | null>(null);

  useEffect(() => {
    setProgress(null);
    if (requestId === null) return;
    let stopped = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const poll = async () => {
      // A failed question only means no figure this time; the send itself reports its own end.
      const answer = await responseController.progress(requestId).catch(() => null);
      if (stopped) return;
      setProgress(answer);
      timer = setTimeout(() => void poll(), PROGRESS_POLL_MS);
    };
    timer = setTimeout(() => void poll(), PROGRESS_POLL_MS);
    return () => {
      stopped = true;
      clearTimeout(timer);
    };
  }, [requestId]);

  return progress;
}
