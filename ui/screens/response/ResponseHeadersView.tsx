import { PaneMessage } from "./PaneMessage";

interface ResponseHeadersViewProps {
  headers: Readonly<Record<string, string>>;
  /** Every header as it arrived, repeats kept; without it, the headers object's entries. */
  headerList?: ReadonlyArray<readonly [string, string]>;
}

/** The response headers as a two-column list, in the order they came. */
export function ResponseHeadersView({ headers, headerList }: ResponseHeadersViewProps) {
  const entries = headerList ?? Object.entries(headers);
  if (entries.length === 0) return <PaneMessage>No headers</PaneMessage>;
  return (
    <div className="absolute inset-0 overflow-auto">
      <dl className="grid grid-cols-[max-content_minmax(0,1fr)] gap-x-6 gap-y-1 p-4">
        {entries.map(([name, value], index) => (
          // A name may repeat (Set-Cookie); the list never reorders, so its place is its identity.
          <div key={index} className="contents">
            <dt className="font-semibold text-purple-600 dark:text-purple-400">{name}</dt>
            <dd className="whitespace-pre-wrap wrap-anywhere text-gray-800 dark:text-gray-200">{value}</dd>
          </div>
        ))}
      </dl>
    </div>
  );
}
