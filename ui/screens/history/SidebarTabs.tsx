// The switch at the top of the project's sidebar between its saved requests and its history.
export type SidebarTab = "requests" | "history";

const TABS: ReadonlyArray<[SidebarTab, string]> = [
  ["requests", "Requests"],
  ["history", "History"],
];

export function SidebarTabs({ tab, onChange }: { tab: SidebarTab; onChange: (tab: SidebarTab) => void }) {
  return (
    <div role="group" aria-label="Sidebar view" className="flex border-b border-gray-200 dark:border-gray-800">
      {TABS.map(([value, label]) => (
        <button
          key={value}
          type="button"
          aria-pressed={tab === value}
          onClick={() => onChange(value)}
          className={`flex-1 py-2 text-xs font-medium transition-colors ${
            tab === value
              ? "border-b-2 border-brand text-brand dark:border-blue-400 dark:text-blue-400"
              : "text-gray-600 hover:bg-gray-100 dark:text-gray-400 dark:hover:bg-gray-800"
          }`}
        >
          {label}
        </button>
      ))}
    </div>
  );
}
