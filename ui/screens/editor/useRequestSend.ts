// Sending the edited request, and cancelling the send in flight. Each send carries a fresh
// request id so that Cancel ends exactly that send. What goes out is the effective request: the
// draft with what its folders give laid on and the active variables resolved. Names no scope
// defines are never sent silently: the send waits on a question naming them ("Send anyway" or
// Cancel). A cycle of variables sends nothing and says so. A send the user cancelled ends quietly; any other failure is logged and
// raises the error toast, with the host's reason under its title.
import { useRef, useState } from "react";
import {
  effectiveRequest,
  newId,
  notify,
  requestController,
  sendOptions,
  settingsStore,
  TREE_IN_HOST_BYTES,
  type EffectiveRequest,
  type RequestRecord,
} from "../../core";
import type { RequestContext } from "../shared/useRequestContext";
import type { TransientRequest } from "./transientRequest";
import { contentOf, type RequestDraft } from "./useRequestDraft";

export const SEND_FAILED_TEXT = "Error sending request";
export const VARIABLES_FAILED_TEXT = "Variables could not be resolved";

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

/** A send held for the user's answer about the names it could not resolve. */
export interface HeldSend {
  names: readonly string[];
  effective: EffectiveRequest;
  draft: RequestDraft;
}

export function useRequestSend(
  request: RequestRecord,
  draft: RequestDraft,
  { scopes, inheritance }: RequestContext,
  transient?: TransientRequest,
) {
  const [isLoading, setIsLoading] = useState(false);
  const [isCancelling, setIsCancelling] = useState(false);
  // The id of the send in flight, for the response pane's progress.
  const [sendId, setSendId] = useState<string | null>(null);
  const [held, setHeld] = useState<HeldSend | null>(null);
  // The send in flight; a ref so that a keyboard send in the same tick sees it at once.
  const inFlight = useRef<Send | null>(null);

  const dispatch = async (sentDraft: RequestDraft, effective: EffectiveRequest) => {
    if (inFlight.current) return;
    const current: Send = { requestId: newId(), cancelled: false };
    inFlight.current = current;
    setIsLoading(true);
    setSendId(current.requestId);
    try {
      const record = { ...request, ...contentOf(sentDraft), settings: sentDraft.settings };
      // Every send goes into the history; one from a draft that is no saved request has no request.
      const response = await requestController.executeRequest(
        record,
        current.requestId,
        effective.call,
        // The application's settings as they are now, under the request's own. The raw body is
        // kept under the request's id (for Save and previews), and the headers come as a list
        // (repeats kept).
        {
          ...sendOptions(settingsStore.getSnapshot().settings, sentDraft.settings),
          keepAs: request.id,
          treeAbove: TREE_IN_HOST_BYTES,
          headerList: true,
        },
        {
          projectId: request.project_id,
          requestId: transient ? null : request.id,
          folderId: request.collection_id ?? null,
          requestName: transient ? null : request.name,
          draft: contentOf(sentDraft),
          sent: effective.content,
          call: effective.call,
          scopes,
        },
      );
      transient?.onSent({ ...record, response });
    } catch (error) {
      if (!current.cancelled) {
        console.error("Error sending request:", error);
        notify.error(SEND_FAILED_TEXT, failureText(error));
      }
    } finally {
      inFlight.current = null;
      setIsLoading(false);
      setSendId(null);
      setIsCancelling(false);
    }
  };

  const send = async () => {
    if (draft.url === "" || inFlight.current || held) return;
    let effective: EffectiveRequest;
    try {
      effective = effectiveRequest(contentOf(draft), scopes, { inheritance });
    } catch (error) {
      notify.error(VARIABLES_FAILED_TEXT, failureText(error));
      return;
    }
    if (effective.unresolved.length > 0) {
      setHeld({ names: effective.unresolved, effective, draft });
      return;
    }
    await dispatch(draft, effective);
  };

  /** The held send goes out as it was worked out when the question was asked. */
  const sendAnyway = async () => {
    const current = held;
    setHeld(null);
    if (current) await dispatch(current.draft, current.effective);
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

  return { isLoading, isCancelling, sendId, send, cancel, held, sendAnyway, dropHeld: () => setHeld(null) };
}
