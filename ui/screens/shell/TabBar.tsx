// The row of open tabs above the content: Home first, then one tab per opened project. A click
// anywhere on a tab selects it; its close button (24 px, a comfortable target) closes it without
// selecting it first. From the keyboard, Enter or Space selects the focused tab and Delete closes
// it: a tab list may hold only tabs, so the close button is for the pointer alone.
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
    } else if (event.key === "Delete" && tab.closable) {
      event.preventDefault();
      projectController.closeTab(tab.id);
    }
  };
  const look = isActive
    ? "bg-white font-medium text-blue-600 border-blue-600 dark:bg-gray-950 dark:text-white dark:border-blue-500"
    : "bg-gray-300/50 text-gray-600 border-transparent hover:bg-gray-200 dark:bg-gray-800/50 dark:text-gray-400 dark:hover:bg-gray-800";

  // The close button stands beside the tab, not inside it; the frame around both takes the tab's
  // look and its clicks.
  return (
    <div
      role="presentation"
      onClick={select}
      className={`flex max-w-[350px] min-w-[120px] shrink cursor-pointer items-center gap-2 rounded-t-lg border-b-2 px-3 py-1.5 text-sm transition-colors ${look}`}
    >
      <div
        role="tab"
        tabIndex={0}
        aria-selected={isActive}
        aria-keyshortcuts={tab.closable ? "Delete" : undefined}
        title={tab.title}
        onKeyDown={onKeyDown}
        className="flex min-w-0 flex-1 items-center gap-2 rounded"
      >
        <Icon size={14} aria-hidden="true" className="shrink-0" />
        <span className="min-w-0 flex-1 truncate whitespace-nowrap">{tab.title}</span>
      </div>
      {tab.closable && (
        <button
          type="button"
          tabIndex={-1}
          aria-hidden="true"
          aria-label={`Close ${tab.title}`}
          title="Close"
          onClick={(event) => {
            event.stopPropagation();
            projectController.closeTab(tab.id);
          }}
          className="-my-1 flex size-6 shrink-0 items-center justify-center rounded-full text-gray-600 transition-colors hover:bg-gray-400/20 hover:text-red-600 dark:text-gray-400 dark:hover:text-red-400"
        >
          <CloseIcon size={14} aria-hidden="true" />
        </button>
      )}
    </div>
  );
}
