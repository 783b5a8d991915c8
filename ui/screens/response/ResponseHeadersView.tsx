import { PaneMessage } from "./PaneMessage";

/** The response headers as a two-column list, in the order the response object holds them. */
export function ResponseHeadersView({ headers }: { headers: Readonly<Record<string, string>> }) {
  const entries = Object.entries(headers);
  if (entries.length === 0) return <PaneMessage>No headers</PaneMessage>;
  return (
    <div className="absolute inset-0 overflow-auto">
      <dl className="grid grid-cols-[max-content_minmax(0,1fr)] gap-x-6 gap-y-1 p-4">
        {entries.map(([name, value]) => (
          <div key={name} className="contents">
            <dt className="font-semibold text-purple-600 dark:text-purple-400">{name}</dt>
            <dd className="whitespace-pre-wrap wrap-anywhere text-gray-800 dark:text-gray-200">{value}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}
