// The lower part of the request editor: the drag handle and the pane with a response of the
// edited request: its last one, or one recorded in the history (an earlier response chosen in
// the bar, or the one a draft from the history was opened with), marked with its time of sending.
// Its root is a column child as tall as the pane plus the 4 px handle.

import { useMemo, useState, type ReactNode } from "react";
import { bodyKind, type HttpResponse, type RequestRecord } from "../../core";
import { copyRefusalFor } from "./copyRefusal";
import { NonTextBody } from "./NonTextBody";
import { PaneMessage } from "./PaneMessage";
import { ResizeHandle } from "./ResizeHandle";
import { ResponseBodyView } from "./ResponseBodyView";
import { ResponseHeaderBar } from "./ResponseHeaderBar";
import { ResponseHeadersView } from "./ResponseHeadersView";
import type { ResponseView } from "./ResponseViewSwitch";
import { SendProgressMessage } from "./SendProgressMessage";
import { usePaneResize } from "./usePaneResize";

/** A response taken from the history rather than from a send of this editor. */
export interface RecordedResponseView {
  /** "Sent 17 December 2026, 14:05:09". */
  sentLabel: string;
  /** Null for a send that failed or was cancelled. */
  response: HttpResponse | null;
  /** What the pane says about it: the failure, or that the body was not kept. */
  note: string | null;
}

interface ResponsePanelProps {
  request: RequestRecord;
  isLoading: boolean;
  /** The request id of the send in flight, whose progress the pane shows. */
  sendId?: string | null;
  /** Shown instead of the request's last response while set. */
  recorded?: RecordedResponseView | null;
  /** Controls at the bar's right (the earlier responses of a saved request). */
  barControls?: ReactNode;
}

export function ResponsePanel({ request, isLoading, sendId = null, recorded = null, barControls }: ResponsePanelProps) {
  const { height, isResizing, startResize } = usePaneResize();
  const [view, setView] = useState<ResponseView>("body");
  const response = recorded ? recorded.response : request.response;
  // The bytes of the request's own response are kept under its id; a recorded one has none.
  const source = { key: request.id, url: request.url };
  const kind = useMemo(() => (response ? bodyKind(response) : null), [response]);

  let content;
  if (isLoading) content = <SendProgressMessage requestId={sendId} />;
  else if (recorded && !response) content = <PaneMessage>{recorded.note}</PaneMessage>;
  else if (!response) content = <PaneMessage>Hit Send to get a response</PaneMessage>;
  else if (view === "headers")
    content = <ResponseHeadersView headers={response.headers} headerList={response.header_list} />;
  else if (recorded?.note && response.body === "") content = <PaneMessage>{recorded.note}</PaneMessage>;
  else if (kind && kind.kind !== "text") content = <NonTextBody response={response} kind={kind} source={source} />;
  else
    content = (
      <ResponseBodyView
        data={response.body}
        kept={!recorded && response.tree ? { key: request.id, tree: response.tree } : null}
        filterOwner={{ id: request.id, projectId: request.project_id, stored: request.response_filter }}
      />
    );

  return (
    <div className="flex shrink-0 flex-col">
      <ResizeHandle height={height} isResizing={isResizing} onMouseDown={startResize} />
      <section
        aria-label="Response"
        className="flex flex-col border-t border-gray-200 bg-gray-50 dark:border-gray-800 dark:bg-black/20"
        style={{ height }}
      >
        <ResponseHeaderBar
          response={isLoading ? undefined : (response ?? undefined)}
          sentLabel={isLoading ? null : (recorded?.sentLabel ?? null)}
          saveSource={source}
          view={view}
          onViewChange={setView}
          controls={barControls}
          copyRefusal={kind ? copyRefusalFor(kind) : null}
        />
        <div className="relative min-h-0 flex-1 font-mono text-sm">{content}</div>
      </section>
    </div>
  );
}
