// The lower part of the request editor: the drag handle and the pane with the last response of
// the edited request. Its root is a column child as tall as the pane plus the 4 px handle.

import { useState } from "react";
import type { RequestRecord } from "../../core";
import { PaneMessage } from "./PaneMessage";
import { ResizeHandle } from "./ResizeHandle";
import { ResponseBodyView } from "./ResponseBodyView";
import { ResponseHeaderBar } from "./ResponseHeaderBar";
import { ResponseHeadersView } from "./ResponseHeadersView";
import type { ResponseView } from "./ResponseViewSwitch";
import { usePaneResize } from "./usePaneResize";

interface ResponsePanelProps {
  request: RequestRecord;
  isLoading: boolean;
}

export function ResponsePanel({ request, isLoading }: ResponsePanelProps) {
  const { height, isResizing, startResize } = usePaneResize();
  const [view, setView] = useState<ResponseView>("body");
  const response = request.response;

  let content;
  if (isLoading) content = <PaneMessage>Processing...</PaneMessage>;
  else if (!response) content = <PaneMessage>Hit Send to get a response</PaneMessage>;
  else if (view === "headers") content = <ResponseHeadersView headers={response.headers} />;
  else content = <ResponseBodyView data={response.body} />;

  return (
    <div className="flex shrink-0 flex-col">
      <ResizeHandle height={height} isResizing={isResizing} onMouseDown={startResize} />
      <section
        aria-label="Response"
        className="flex flex-col border-t border-gray-200 bg-gray-50 dark:border-gray-800 dark:bg-black/20"
        style={{ height }}
      >
        <ResponseHeaderBar request={request} view={view} onViewChange={setView} />
        <div className="relative min-h-0 flex-1 font-mono text-sm">{content}</div>
      </section>
    </div>
  );
}
