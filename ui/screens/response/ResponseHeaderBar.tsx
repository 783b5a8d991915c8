// The bar over the response: its views, when a response from the history was sent, the status, a
// mark when the certificate was not checked, the time (with the waterfall of its phases when the
// send measured them), the body's size, Copy, Save, and the controls the panel adds (earlier
// responses).
import { useMemo, type ReactNode } from "react";
import { keptText, type HttpResponse } from "../../core";
import { BodySize } from "./BodySize";
import { CertificateMark } from "./CertificateMark";
import { CopyResponseButton } from "./CopyResponseButton";
import { ResponseViewSwitch, type ResponseView } from "./ResponseViewSwitch";
import { SaveResponseButton } from "./SaveResponseButton";
import { statusColorClass } from "./statusColor";
import { TimingWaterfall } from "./TimingWaterfall";
import { useCopyResponse } from "./useCopyResponse";
import type { SaveSource } from "./useSaveResponse";

interface ResponseHeaderBarProps {
  response: HttpResponse | undefined;
  /** When the shown response was sent, for one taken from the history. */
  sentLabel?: string | null;
  /** Where the response's bytes are kept and its URL; without it there is no Save button. */
  saveSource?: SaveSource;
  view: ResponseView;
  onViewChange: (view: ResponseView) => void;
  controls?: ReactNode;
  /** Why the body cannot be copied as text (bytes shown as binary or as an image), else null. */
  copyRefusal?: string | null;
}

export function ResponseHeaderBar({
  response,
  sentLabel = null,
  saveSource,
  view,
  onViewChange,
  controls,
  copyRefusal = null,
}: ResponseHeaderBarProps) {
  // The decoded text of bytes that are not text is replacement characters: never copied.
  // A body the host keeps as a tree is fetched when copied.
  const treeKey = response?.tree && saveSource ? saveSource.key : null;
  const copySource = useMemo(
    () => (treeKey !== null ? () => keptText(treeKey) : response?.body),
    [treeKey, response?.body],
  );
  const { isCopied, copy } = useCopyResponse(copyRefusal === null ? copySource : undefined);

  return (
    <div className="flex shrink-0 items-center justify-between border-b border-gray-200 bg-white/50 px-4 py-2 backdrop-blur-sm dark:border-gray-800 dark:bg-gray-900/50">
      <div className="flex items-center gap-3">
        <span className="text-xs font-bold text-gray-500 uppercase dark:text-gray-400">Response</span>
        {response && <ResponseViewSwitch view={view} onChange={onViewChange} />}
        {sentLabel && <span className="text-xs text-gray-600 dark:text-gray-400">{sentLabel}</span>}
      </div>
      <div className="flex items-center gap-4">
        {response && (
          <>
            <span className={`font-mono text-xs font-bold ${statusColorClass(response.status)}`}>
              {`Status: ${response.status} ${response.status_text}`}
            </span>
            {response.tls_verified === false && <CertificateMark />}
            {response.timing ? (
              <TimingWaterfall timeMs={response.time_ms} timing={response.timing} />
            ) : (
              <span className="font-mono text-xs text-gray-500 dark:text-gray-400">{`Time: ${response.time_ms}ms`}</span>
            )}
            <BodySize response={response} />
            <span aria-hidden="true" className="h-4 w-px bg-gray-300 dark:bg-gray-700" />
            <CopyResponseButton isCopied={isCopied} onCopy={copy} refusal={copyRefusal} />
            {saveSource && <SaveResponseButton response={response} source={saveSource} />}
          </>
        )}
        {controls}
      </div>
    </div>
  );
}
