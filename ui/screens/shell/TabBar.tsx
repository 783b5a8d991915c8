// The row of open tabs above the content: Home first, then one tab per opened project. A click
// anywhere on a tab selects it; its close button closes it without selecting it first.
import type { KeyboardEvent } from "react";
import { projectController, type WorkspaceTab } from "../../core";
import { CloseIcon, HomeTabIcon, ProjectTabIcon } from "../shared/icons";

export interface TabBarProps {
  tabs: readonly WorkspaceTab[];
  activeTabId: string;
}

export function TabBar({ tabs, activeTabId }: TabBarProps) {
  return (
    <div
      role="tablist"
      aria-label="Open tabs"
      className="flex h-10 shrink-0 gap-1 overflow-x-auto bg-gray-200 p-1 select-none dark:bg-gray-900/90"
    >
      {tabs.map((tab) => (
        <Tab key={tab.id} tab={tab} isActive={tab.id === activeTabId} />
      ))}
    </div>
  );
}

function Tab({ tab, isActive }: { tab: WorkspaceTab; isActive: boolean }) {
  const Icon = tab.type === "home" ? HomeTabIcon : ProjectTabIcon;
  const select = () => projectController.selectTab(tab.id);
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      select();
    }
  };
  const look = isActive
    ? "bg-white font-medium text-blue-600 border-blue-600 dark:bg-gray-950 dark:text-white dark:border-blue-500"
    : "bg-gray-300/50 text-gray-600 border-transparent hover:bg-gray-200 dark:bg-gray-800/50 dark:text-gray-400 dark:hover:bg-gray-800";

  return (
    <div
      role="tab"
      tabIndex={0}
      aria-selected={isActive}
      title={tab.title}
      onClick={select}
      onKeyDown={onKeyDown}
      className={`flex max-w-[350px] min-w-[120px] shrink cursor-pointer items-center gap-2 rounded-t-lg border-b-2 px-3 py-1.5 text-sm transition-colors ${look}`}
    >
      <Icon size={14} aria-hidden="true" className="shrink-0" />
      <span className="min-w-0 flex-1 truncate whitespace-nowrap">{tab.title}</span>
      {tab.closable && (
        <button
          type="button"
          aria-label={`Close ${tab.title}`}
          onClick={(event) => {
            event.stopPropagation();
            projectController.closeTab(tab.id);
          }}
          className="shrink-0 rounded-full p-0.5 text-gray-500 transition-colors hover:bg-gray-400/20 hover:text-red-500 dark:text-gray-400 dark:hover:text-red-400"
        >
          <CloseIcon size={14} aria-hidden="true" />
        </button>
      )}
    </div>
  );
}
