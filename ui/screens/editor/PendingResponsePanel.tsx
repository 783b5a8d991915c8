// Temporary stand-in for the response panel until it lands: the pane's three states only.
import type { RequestRecord } from '../../core';

export function PendingResponsePanel({ request, isLoading }: { request: RequestRecord; isLoading: boolean }) {
  const response = request.response;
  return (
    <section aria-label="Response" className="h-[300px] shrink-0 overflow-auto border-t border-gray-200 p-4 font-mono text-sm dark:border-gray-800">
      {isLoading ? (
        <p className="text-gray-400">Processing...</p>
      ) : response ? (
        <>
          <p>{`Status: ${response.status} ${response.status_text}`}</p>
          <p>{`Time: ${response.time_ms}ms`}</p>
          <pre className="whitespace-pre-wrap">{response.body}</pre>
        </>
      ) : (
        <p className="text-gray-400">Hit Send to get a response</p>
      )}
    </section>
  );
}
