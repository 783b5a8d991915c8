// The content of the Home tab: header with the search, the project panel and the status bar,
// and the settings dialog while it is open. The shell keeps it for the life of the page, so the
// search text and open dialogs survive switching tabs.
import { useState } from "react";
import { SettingsDialog } from "../settings/SettingsDialog";
import { HomeHeader } from "./HomeHeader";
import { ProjectList } from "./ProjectList";
import { StatusFooter } from "./StatusFooter";

export function HomeScreen() {
  const [search, setSearch] = useState("");
  const [settingsOpen, setSettingsOpen] = useState(false);

  return (
    <div className="flex h-full flex-col bg-[#e4e8f1b7] transition-colors dark:bg-gray-900/70">
      <HomeHeader search={search} onSearchChange={setSearch} onOpenSettings={() => setSettingsOpen(true)} />
      <ProjectList search={search} />
      <StatusFooter />
      {settingsOpen && <SettingsDialog onClose={() => setSettingsOpen(false)} />}
    </div>
  );
}
