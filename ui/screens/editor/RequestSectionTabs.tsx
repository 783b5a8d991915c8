// The strip of section tabs under the URL bar. It scrolls sideways when the column is narrow. A
// section with active rows says how many in its label, e.g. "Headers (2)".
export const requestSections = ["Body", "Params", "Authorization", "Headers", "Settings"] as const;

export interface RequestSectionTabsProps {
  /** The tabs, in order; a request's sections by default. */
  sections?: readonly string[];
  /** The strip's accessible name. */
  label?: string;
  activeTab: string;
  setActiveTab: (tab: string) => void;
  /** Active rows per section; a section without a count, or with none, shows its bare name. */
  counts?: Readonly<Partial<Record<string, number>>>;
}

function sectionLabel(section: string, count: number | undefined): string {
  return count ? `${section} (${count})` : section;
}

const activeLook = "border-brand text-brand dark:border-blue-400 dark:text-blue-400";
const idleLook = "border-transparent text-gray-500 hover:text-gray-700 dark:text-gray-400 dark:hover:text-gray-200";

export function RequestSectionTabs({
  sections = requestSections,
  label = "Request sections",
  activeTab,
  setActiveTab,
  counts = {},
}: RequestSectionTabsProps) {
  return (
    <div
      role="tablist"
      aria-label={label}
      className="flex shrink-0 gap-6 overflow-x-auto border-b border-gray-200 px-4 dark:border-gray-800"
    >
      {sections.map((section) => (
        <button
          key={section}
          type="button"
          role="tab"
          aria-selected={section === activeTab}
          onClick={() => setActiveTab(section)}
          className={`shrink-0 border-b-2 py-3 text-sm font-medium whitespace-nowrap transition-colors ${section === activeTab ? activeLook : idleLook}`}
        >
          {sectionLabel(section, counts[section])}
        </button>
      ))}
    </div>
  );
}
