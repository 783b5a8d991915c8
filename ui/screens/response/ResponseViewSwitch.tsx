export type ResponseView = "body" | "headers";

const VIEWS: ReadonlyArray<[ResponseView, string]> = [
  ["body", "Body"],
  ["headers", "Headers"],
];

/** Chooses between the response body and the response headers. */
export function ResponseViewSwitch({ view, onChange }: { view: ResponseView; onChange: (view: ResponseView) => void }) {
  return (
    <div role="group" aria-label="Response view" className="flex items-center gap-1">
      {VIEWS.map(([value, label]) => (
        <button
          key={value}
          type="button"
          aria-pressed={view === value}
          onClick={() => onChange(value)}
          className={
            view === value
              ? "rounded-md bg-brand/10 px-2 py-0.5 text-xs font-medium text-brand dark:bg-brand/30 dark:text-blue-400"
              : "rounded-md px-2 py-0.5 text-xs font-medium text-gray-500 transition-colors hover:bg-gray-100 hover:text-gray-700 dark:text-gray-400 dark:hover:bg-gray-800 dark:hover:text-gray-200"
          }
        >
          {label}
        </button>
      ))}
    </div>
  );
}
