// Sending the edited request, and cancelling the send in flight. Each send carries a fresh
// request id so that Cancel ends exactly that send. A send the user cancelled ends quietly; any
// other failure is logged and raises the error toast, with the host's reason under its title.
import { useRef, useState } from "react";
import { newId, notify, requestController, type RequestRecord } from "../../core";
import { contentOf, type RequestDraft } from "./useRequestDraft";

export const SEND_FAILED_TEXT = "Error sending request";

/** The host answers a failure as its text; anything else thrown on the way says what it is. */
function failureText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

interface Send {
  requestId: string;
  cancelled: boolean;
}

export function useRequestSend(request: RequestRecord, draft: RequestDraft) {
  const [isLoading, setIsLoading] = useState(false);
  const [isCancelling, setIsCancelling] = useState(false);
  // The send in flight; a ref so that a keyboard send in the same tick sees it at once.
  const inFlight = useRef<Send | null>(null);

  const send = async () => {
    if (draft.url === "" || inFlight.current) return;
    const current: Send = { requestId: newId(), cancelled: false };
    inFlight.current = current;
    setIsLoading(true);
    try {
      await requestController.executeRequest({ ...request, ...contentOf(draft) }, current.requestId);
    } catch (error) {
      if (!current.cancelled) {
        console.error("Error sending request:", error);
        notify.error(SEND_FAILED_TEXT, failureText(error));
      }
    } finally {
      inFlight.current = null;
      setIsLoading(false);
      setIsCancelling(false);
    }
  };

  const cancel = async () => {
    const current = inFlight.current;
    if (!current || current.cancelled) return;
    current.cancelled = true;
    setIsCancelling(true);
    const accepted = await requestController.cancelRequest(current.requestId);
    // The host did not take the cancel: the send goes on, and may be cancelled again.
    if (!accepted && inFlight.current === current) {
      current.cancelled = false;
      setIsCancelling(false);
    }
  };

  return { isLoading, isCancelling, send, cancel };
}
