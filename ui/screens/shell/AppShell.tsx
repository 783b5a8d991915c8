// The interface's layout: the tab bar over a content area that holds the home layer, kept alive
// (and only hidden) for the whole life of the page, and the workspace of the active project tab,
// made anew each time a project tab becomes active.
import { HOME_TAB, workspaceStore, type WorkspaceState } from "../../core";
import { HomeScreen } from "../home/HomeScreen";
import { ShortcutSheetHost } from "../shared/shortcuts/ShortcutSheet";
import { useShortcuts } from "../shared/shortcuts/useShortcuts";
import { useStore } from "../shared/useStore";
import { ProjectWorkspace } from "../workspace/ProjectWorkspace";
import { TabBar } from "./TabBar";

const selectTabs = (state: WorkspaceState) => state.tabs;
const selectActiveTabId = (state: WorkspaceState) => state.activeTabId;
const selectProjects = (state: WorkspaceState) => state.projects;

export function AppShell() {
  const tabs = useStore(workspaceStore, selectTabs);
  const activeTabId = useStore(workspaceStore, selectActiveTabId);
  const projects = useStore(workspaceStore, selectProjects);
  useShortcuts();

  const activeTab = tabs.find((tab) => tab.id === activeTabId);
  const activeProject =
    activeTab?.type === "project" ? projects.find((project) => project.uid === activeTab.projectId) : undefined;
  const homeShown = activeTabId === HOME_TAB.id;

  return (
    <div className="flex h-screen flex-col overflow-hidden">
      <TabBar tabs={tabs} activeTabId={activeTabId} />
      <main className="relative min-h-0 flex-1 overflow-hidden">
        <div
          data-layer="home"
          inert={!homeShown}
          aria-hidden={!homeShown}
          className={`absolute inset-0 bg-[#e4e8f1b7] dark:bg-gray-800 ${homeShown ? "" : "pointer-events-none invisible"}`}
        >
          <HomeScreen />
        </div>
        {activeTab && activeProject && (
          <div data-layer="project" className="absolute inset-0 bg-white">
            <ProjectWorkspace key={activeTab.id} project={activeProject} />
          </div>
        )}
      </main>
      <ShortcutSheetHost />
    </div>
  );
}
