// Edits one request: URL bar, section tabs with their content, and the response panel below.
// URL, body and body type stay local until Save; a method change is written at once. Ctrl+S
// saves from anywhere in the window, Ctrl+Enter sends from anywhere inside the editor.
import { useCallback, useMemo, useState, type KeyboardEvent } from 'react';
import { notify, requestController, type RequestRecord } from '../../core';
import { ResponsePanel } from '../response/ResponsePanel';
import { BodyEditor } from './body/BodyEditor';
import { PlaceholderSection } from './PlaceholderSection';
import { RequestSectionTabs } from './RequestSectionTabs';
import { UrlBar } from './UrlBar';
import { useRequestDraft } from './useRequestDraft';
import { useRequestSend } from './useRequestSend';
import { useSaveShortcut } from './useSaveShortcut';

export function RequestEditor({ request }: { request: RequestRecord }) {
  const { draft, update } = useRequestDraft(request);
  const [activeTab, setActiveTab] = useState('Body');
  const { isLoading, isCancelling, send, cancel } = useRequestSend(request, draft);

  const handleSave = async () => {
    const saved = await requestController.updateRequest(request.id, request.project_id, {
      url: draft.url,
      method: draft.method,
      body: draft.body,
      body_type: draft.bodyType,
    });
    if (saved) notify.success('Request saved');
  };
  useSaveShortcut(() => void handleSave());

  const handleMethodChange = (method: string) => {
    update({ method });
    void requestController.updateRequestMethod(request.id, request.project_id, method);
  };

  const setBody = useCallback((body: string) => update({ body }), [update]);
  const setBodyType = useCallback((bodyType: string) => update({ bodyType }), [update]);
  // Typing in one part must not redraw a large body or response elsewhere: each element is kept
  // while its inputs stay the same, so React skips it.
  const bodyEditor = useMemo(
    () => <BodyEditor body={draft.body} setBody={setBody} bodyType={draft.bodyType} setBodyType={setBodyType} />,
    [draft.body, draft.bodyType, setBody, setBodyType],
  );
  const responsePanel = useMemo(() => <ResponsePanel request={request} isLoading={isLoading} />, [request, isLoading]);

  // Caught on the way down so that no field below (the JSON editor's own Enter included) sees it.
  const onKeyDownCapture = (event: KeyboardEvent) => {
    if (event.key !== 'Enter' || !(event.ctrlKey || event.metaKey)) return;
    event.preventDefault();
    event.stopPropagation();
    void send();
  };

  return (
    <div onKeyDownCapture={onKeyDownCapture} className="flex h-full min-h-0 flex-col bg-white dark:bg-gray-900">
      <UrlBar
        method={draft.method}
        url={draft.url}
        isLoading={isLoading}
        handleSend={() => void send()}
        handleSave={() => void handleSave()}
        handleMethodChange={handleMethodChange}
        handleUrlChange={(url) => update({ url })}
        handleCancel={() => void cancel()}
        isCancelling={isCancelling}
      />
      <RequestSectionTabs activeTab={activeTab} setActiveTab={setActiveTab} />
      <div className="min-h-0 flex-1 overflow-y-auto p-4">
        {activeTab === 'Body' ? bodyEditor : <PlaceholderSection section={activeTab} />}
      </div>
      {responsePanel}
    </div>
  );
}
