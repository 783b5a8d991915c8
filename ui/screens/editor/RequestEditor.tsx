// Edits one request: URL bar, section tabs with their content, and the response panel below. What
// it holds and does is useRequestEditor's; this lays it out. A saved request's response bar lists
// its earlier responses from the history; a draft opened from the history (transient) is marked
// as such, with "Save as request", and shows the response it was recorded with until it is sent.
import { useMemo, useState } from "react";
import { inheritedHeaderRows, type HttpResponse, type RequestRecord } from "../../core";
import { EarlierResponses } from "../history/EarlierResponses";
import { HistoryDraftBanner } from "../history/HistoryDraftBanner";
import { ResponsePanel, type RecordedResponseView } from "../response/ResponsePanel";
import { AuthSection } from "./auth/AuthSection";
import { BodyEditor } from "./body/BodyEditor";
import { HeadersSection } from "./headers/HeadersSection";
import { ParamsSection } from "./params/ParamsSection";
import { RequestSectionTabs } from "./RequestSectionTabs";
import { RequestSettingsSection } from "./settings/RequestSettingsSection";
import { UnresolvedPrompt } from "./UnresolvedPrompt";
import { UrlBar } from "./UrlBar";
import type { TransientRequest } from "./transientRequest";
import { useRequestEditor } from "./useRequestEditor";

interface RequestEditorProps {
  request: RequestRecord;
  /** Set for a draft held outside the request list (one opened from the history). */
  transient?: TransientRequest;
  /** The response the draft was recorded with, shown until it is sent. */
  recorded?: RecordedResponseView | null;
}

/** An earlier response chosen in the bar, and the last response it was chosen over. */
interface Earlier {
  view: RecordedResponseView;
  over: HttpResponse | undefined;
}

export function RequestEditor({ request, transient, recorded = null }: RequestEditorProps) {
  const {
    draft,
    scopes,
    inheritance,
    activeTab,
    setActiveTab,
    counts,
    isLoading,
    isCancelling,
    sendId,
    held,
    unsaved,
    edits,
    actions,
  } = useRequestEditor(request, transient);
  const { setBody, setBodyType, setFormFields } = edits;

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
  const [earlier, setEarlier] = useState<Earlier | null>(null);
  // A new response of the request takes the place of an earlier one chosen before it came.
  const shownEarlier = earlier && earlier.over === request.response ? earlier.view : null;
  const showingEarlier = shownEarlier !== null;
  const barControls = useMemo(
    () =>
      transient ? undefined : (
        <EarlierResponses
          projectId={request.project_id}
          requestId={request.id}
          showing={showingEarlier}
          onShow={(view) => setEarlier({ view, over: request.response })}
          onLatest={() => setEarlier(null)}
        />
      ),
    [transient, request.project_id, request.id, request.response, showingEarlier],
  );
  const responsePanel = useMemo(
    () => (
      <ResponsePanel
        request={request}
        isLoading={isLoading}
        sendId={sendId}
        recorded={shownEarlier ?? recorded}
        barControls={barControls}
      />
    ),
    [request, isLoading, sendId, shownEarlier, recorded, barControls],
  );

  const section = () => {
    switch (activeTab) {
      case "Body":
        return bodyEditor;
      case "Params":
        return <ParamsSection params={draft.params} setParams={edits.setParams} scopes={scopes} />;
      case "Authorization":
        return <AuthSection auth={draft.auth} setAuth={edits.setAuth} scopes={scopes} inheritance={inheritance} />;
      case "Headers":
        return (
          <HeadersSection
            headers={draft.headers}
            setHeaders={edits.setHeaders}
            scopes={scopes}
            inherited={inheritedHeaderRows(draft, inheritance)}
            onSwitchInherited={edits.switchInherited}
          />
        );
      case "Settings":
        return <RequestSettingsSection settings={draft.settings} setSettings={edits.setSettings} />;
      default:
        return null;
    }
  };

  return (
    <div
      data-testid="request-editor"
      onKeyDownCapture={actions.sendOnCtrlEnter}
      className="flex h-full min-h-0 flex-col bg-white dark:bg-gray-900"
    >
      {transient && <HistoryDraftBanner origin={transient.origin} onSaveAs={actions.save} />}
      <UrlBar
        method={draft.method}
        url={draft.url}
        isLoading={isLoading}
        handleSend={actions.send}
        handleSave={actions.save}
        unsaved={unsaved}
        handleMethodChange={edits.setMethod}
        handleUrlChange={edits.setUrl}
        handleCancel={actions.cancel}
        isCancelling={isCancelling}
        handleUrlPaste={edits.pasteUrl}
        handleCopyCurl={actions.copyCurl}
        scopes={scopes}
      />
      <RequestSectionTabs activeTab={activeTab} setActiveTab={setActiveTab} counts={counts} />
      {/* Keyed by section, so each section opens scrolled to its top. */}
      <div key={activeTab} data-testid="request-section" className="min-h-0 flex-1 overflow-y-auto p-4">
        {section()}
      </div>
      {responsePanel}
      {held && <UnresolvedPrompt names={held.names} onSend={actions.sendAnyway} onCancel={actions.dropHeld} />}
    </div>
  );
}
