// Edits one request: URL bar, section tabs with their content, and the response panel below.
// Everything but the method stays local until Save, which writes it all in one go; a method
// change is written at once. Ctrl+S saves from anywhere in the window, Ctrl+Enter sends from
// anywhere inside the editor. The URL and the Params rows are kept in step both ways.
import { useCallback, useMemo, useState, type KeyboardEvent } from "react";
import {
  countActiveRows,
  headerName,
  inheritedHeaderRows,
  notify,
  requestController,
  syncParamsFromUrl,
  urlWithParams,
  type KeyValueRow,
  type RequestAuth,
  type RequestRecord,
} from "../../core";
import { ResponsePanel } from "../response/ResponsePanel";
import { useRequestContext } from "../shared/useRequestContext";
import { AuthSection } from "./auth/AuthSection";
import { BodyEditor } from "./body/BodyEditor";
import { copyAsCurl } from "./curl/copyAsCurl";
import { useCurlPaste } from "./curl/useCurlPaste";
import { HeadersSection } from "./headers/HeadersSection";
import { ParamsSection } from "./params/ParamsSection";
import { PlaceholderSection } from "./PlaceholderSection";
import { RequestSectionTabs } from "./RequestSectionTabs";
import { UnresolvedPrompt } from "./UnresolvedPrompt";
import { UrlBar } from "./UrlBar";
import { contentOf, useRequestDraft } from "./useRequestDraft";
import { useRequestSend } from "./useRequestSend";
import { useSaveShortcut } from "./useSaveShortcut";

export function RequestEditor({ request }: { request: RequestRecord }) {
  const { draft, update } = useRequestDraft(request);
  const [activeTab, setActiveTab] = useState("Body");
  const context = useRequestContext(request.project_id, request.collection_id);
  const { scopes, inheritance } = context;
  const { isLoading, isCancelling, send, cancel, held, sendAnyway, dropHeld } = useRequestSend(request, draft, context);

  const handleSave = async () => {
    const saved = await requestController.saveRequest(request.id, request.project_id, contentOf(draft));
    if (saved) notify.success("Request saved");
  };
  useSaveShortcut(() => void handleSave());

  const handleMethodChange = (method: string) => {
    update({ method });
    void requestController.updateRequestMethod(request.id, request.project_id, method);
  };

  const handleUrlChange = useCallback(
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
  const handleUrlPaste = useCurlPaste(update);

  // Typing in one part must not redraw a large body or response elsewhere: each element is kept
  // while its inputs stay the same, so React skips it.
  const bodyEditor = useMemo(
    () => (
      <BodyEditor
        body={draft.body}
        setBody={setBody}
        bodyType={draft.bodyType}
        setBodyType={setBodyType}
        formFields={draft.formFields}
        setFormFields={setFormFields}
        scopes={scopes}
      />
    ),
    [draft.body, draft.bodyType, draft.formFields, setBody, setBodyType, setFormFields, scopes],
  );
  const responsePanel = useMemo(() => <ResponsePanel request={request} isLoading={isLoading} />, [request, isLoading]);

  const counts = { Params: countActiveRows(draft.params), Headers: countActiveRows(draft.headers) };

  const section = () => {
    switch (activeTab) {
      case "Body":
        return bodyEditor;
      case "Params":
        return <ParamsSection params={draft.params} setParams={setParams} scopes={scopes} />;
      case "Authorization":
        return <AuthSection auth={draft.auth} setAuth={setAuth} scopes={scopes} inheritance={inheritance} />;
      case "Headers":
        return (
          <HeadersSection
            headers={draft.headers}
            setHeaders={setHeaders}
            scopes={scopes}
            inherited={inheritedHeaderRows(draft, inheritance)}
            onSwitchInherited={switchInherited}
          />
        );
      default:
        return <PlaceholderSection section={activeTab} />;
    }
  };

  // Caught on the way down so that no field below (the JSON editor's own Enter included) sees it.
  const onKeyDownCapture = (event: KeyboardEvent) => {
    if (event.key !== "Enter" || !(event.ctrlKey || event.metaKey)) return;
    event.preventDefault();
    event.stopPropagation();
    void send();
  };

  return (
    <div
      data-testid="request-editor"
      onKeyDownCapture={onKeyDownCapture}
      className="flex h-full min-h-0 flex-col bg-white dark:bg-gray-900"
    >
      <UrlBar
        method={draft.method}
        url={draft.url}
        isLoading={isLoading}
        handleSend={() => void send()}
        handleSave={() => void handleSave()}
        handleMethodChange={handleMethodChange}
        handleUrlChange={handleUrlChange}
        handleCancel={() => void cancel()}
        isCancelling={isCancelling}
        handleUrlPaste={handleUrlPaste}
        handleCopyCurl={() => void copyAsCurl(contentOf(draft), scopes, inheritance)}
        scopes={scopes}
      />
      <RequestSectionTabs activeTab={activeTab} setActiveTab={setActiveTab} counts={counts} />
      {/* Keyed by section, so each section opens scrolled to its top. */}
      <div key={activeTab} data-testid="request-section" className="min-h-0 flex-1 overflow-y-auto p-4">
        {section()}
      </div>
      {responsePanel}
      {held && <UnresolvedPrompt names={held.names} onSend={() => void sendAnyway()} onCancel={dropHeld} />}
    </div>
  );
}
