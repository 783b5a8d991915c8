// What the request editor holds and does, apart from how it looks: the local draft and its edits,
// the open section, and the wiring of send, cancel, save and copy. Everything but the method
// stays local until Save, which writes it all in one go; a method change is written at once.
// Ctrl+S saves from anywhere in the window, Ctrl+Enter sends from anywhere inside the editor. The
// URL and the Params rows are kept in step both ways.
import { useCallback, useState, type KeyboardEvent } from "react";
import {
  countActiveRows,
  headerName,
  notify,
  requestController,
  syncParamsFromUrl,
  urlWithParams,
  type KeyValueRow,
  type RequestAuth,
  type RequestRecord,
  type RequestSettingOverrides,
} from "../../core";
import { useRequestContext } from "../shared/useRequestContext";
import { copyAsCurl } from "./curl/copyAsCurl";
import { useCurlPaste } from "./curl/useCurlPaste";
import { contentOf, useRequestDraft } from "./useRequestDraft";
import { useRequestSend } from "./useRequestSend";
import { useSaveShortcut } from "./useSaveShortcut";
import type { TransientRequest } from "./transientRequest";

/** `transient`: the request is a draft held outside the request list (see TransientRequest). */
export function useRequestEditor(request: RequestRecord, transient?: TransientRequest) {
  const { draft, update, unsaved } = useRequestDraft(request);
  const [activeTab, setActiveTab] = useState("Body");
  const context = useRequestContext(request.project_id, request.collection_id);
  const { scopes, inheritance } = context;
  const { isLoading, isCancelling, sendId, send, cancel, held, sendAnyway, dropHeld } = useRequestSend(
    request,
    draft,
    context,
    transient,
  );

  const save = async () => {
    if (transient) {
      transient.onSaveAs(contentOf(draft));
      return;
    }
    const saved = await requestController.saveRequest(request.id, request.project_id, {
      ...contentOf(draft),
      settings: draft.settings,
    });
    if (saved) notify.success("Request saved");
  };
  useSaveShortcut(() => void save());

  const setMethod = (method: string) => {
    update({ method });
    if (!transient) void requestController.updateRequestMethod(request.id, request.project_id, method);
  };

  // The setters keep their identity across renders, so that a section whose rows did not change
  // is not drawn again.
  const setUrl = useCallback(
    (url: string) => update((previous) => ({ url, params: syncParamsFromUrl(url, previous.params) })),
    [update],
  );
  const setParams = useCallback(
    (params: KeyValueRow[]) => update((previous) => ({ params, url: urlWithParams(previous.url, params) })),
    [update],
  );
  const setHeaders = useCallback((headers: KeyValueRow[]) => update({ headers }), [update]);
  const setAuth = useCallback((auth: RequestAuth) => update({ auth }), [update]);
  const switchInherited = useCallback(
    (key: string, on: boolean) =>
      update((previous) => {
        const name = headerName(key);
        const others = previous.inheritedHeadersOff.filter((off) => off !== name);
        return { inheritedHeadersOff: on ? others : [...others, name] };
      }),
    [update],
  );
  const setBody = useCallback((body: string) => update({ body }), [update]);
  const setBodyType = useCallback((bodyType: string) => update({ bodyType }), [update]);
  const setFormFields = useCallback((formFields: KeyValueRow[]) => update({ formFields }), [update]);
  const setSettings = useCallback(
    (changes: Partial<RequestSettingOverrides>) =>
      update((previous) => ({ settings: { ...previous.settings, ...changes } })),
    [update],
  );
  const pasteUrl = useCurlPaste(update);

  // Caught on the way down so that no field below (the JSON editor's own Enter included) sees it.
  const sendOnCtrlEnter = (event: KeyboardEvent) => {
    if (event.key !== "Enter" || !(event.ctrlKey || event.metaKey)) return;
    event.preventDefault();
    event.stopPropagation();
    void send();
  };

  return {
    draft,
    scopes,
    inheritance,
    activeTab,
    setActiveTab,
    counts: { Params: countActiveRows(draft.params), Headers: countActiveRows(draft.headers) },
    isLoading,
    isCancelling,
    sendId,
    held,
    unsaved,
    edits: {
      setMethod,
      setUrl,
      setParams,
      setHeaders,
      setAuth,
      switchInherited,
      setBody,
      setBodyType,
      setFormFields,
      setSettings,
      pasteUrl,
    },
    actions: {
      send: () => void send(),
      cancel: () => void cancel(),
      save: () => void save(),
      copyCurl: () => void copyAsCurl(contentOf(draft), scopes, inheritance, draft.settings),
      sendAnyway: () => void sendAnyway(),
      dropHeld,
      sendOnCtrlEnter,
    },
  };
}
