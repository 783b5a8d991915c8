// Edits one request: URL bar, section tabs with their content, and the response panel below. What
// it holds and does is useRequestEditor's; this lays it out.
import { useMemo } from "react";
import { inheritedHeaderRows, type RequestRecord } from "../../core";
import { ResponsePanel } from "../response/ResponsePanel";
import { AuthSection } from "./auth/AuthSection";
import { BodyEditor } from "./body/BodyEditor";
import { HeadersSection } from "./headers/HeadersSection";
import { ParamsSection } from "./params/ParamsSection";
import { RequestSectionTabs } from "./RequestSectionTabs";
import { RequestSettingsSection } from "./settings/RequestSettingsSection";
import { UnresolvedPrompt } from "./UnresolvedPrompt";
import { UrlBar } from "./UrlBar";
import { useRequestEditor } from "./useRequestEditor";

export function RequestEditor({ request }: { request: RequestRecord }) {
  const {
    draft,
    scopes,
    inheritance,
    activeTab,
    setActiveTab,
    counts,
    isLoading,
    isCancelling,
    held,
    unsaved,
    edits,
    actions,
  } = useRequestEditor(request);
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
  const responsePanel = useMemo(() => <ResponsePanel request={request} isLoading={isLoading} />, [request, isLoading]);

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
