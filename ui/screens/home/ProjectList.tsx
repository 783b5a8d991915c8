// The project panel: its title block with the Import button, the new-project card and one card
// per project that passes the search, with the create, export and delete dialogs. It loads the project list once, when it is
// first created at start-up.
import { useEffect, useRef, useState } from "react";
import { projectController, transferController, workspaceStore, type Project, type WorkspaceState } from "../../core";
import { secondaryButton } from "../shared/formStyles";
import { ImportIcon } from "../shared/icons";
import { ExportDialog } from "../transfer/ExportDialog";
import { useShortcutCommand } from "../shared/shortcuts/shortcutCommands";
import { useStore } from "../shared/useStore";
import { CreateProjectDialog } from "./CreateProjectDialog";
import { DeleteProjectDialog } from "./DeleteProjectDialog";
import { NewProjectCard } from "./NewProjectCard";
import { ProjectCard } from "./ProjectCard";
import { filterProjects, panelBorder, panelBorderClass } from "./projectFilter";

const selectProjects = (state: WorkspaceState) => state.projects;

export function ProjectList({ search }: { search: string }) {
  const projects = useStore(workspaceStore, selectProjects);
  const [createOpen, setCreateOpen] = useState(false);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [chosen, setChosen] = useState<Project | null>(null);
  const [exporting, setExporting] = useState<Project | null>(null);
  useShortcutCommand("newProject", () => setCreateOpen(true));

  // Once per panel, even where a development build mounts effects twice.
  const loaded = useRef(false);
  useEffect(() => {
    if (loaded.current) return;
    loaded.current = true;
    void projectController.loadProjects();
  }, []);

  const passing = filterProjects(projects, search);
  const border = panelBorderClass[panelBorder(search, passing.length)];

  return (
    <section
      aria-label="Your projects"
      className={`m-4 flex h-[calc(100vh-160px)] flex-col rounded-3xl border bg-[#F9FAFC] p-4 transition-colors dark:bg-gray-900/80 ${border}`}
    >
      <div className="mb-8 flex items-start justify-between gap-4">
        <div className="min-w-0">
          <h1 className="text-2xl font-bold text-gray-800 dark:text-white">Your projects</h1>
          <p className="truncate text-gray-500 dark:text-gray-400">
            {search === "" ? (
              "Manage your projects"
            ) : (
              <>
                <span className="text-sm font-light text-gray-400">Filtered by: </span>
                <span className="font-bold text-gray-600">{search}</span>
              </>
            )}
          </p>
        </div>
        <button
          type="button"
          onClick={() => void transferController.chooseFiles()}
          title="Postman, Insomnia, OpenAPI, HAR, cURL or Ostrelan files; or drop them on the window"
          className={`${secondaryButton} flex shrink-0 items-center gap-2 border border-gray-300 dark:border-gray-600`}
        >
          <ImportIcon size={18} aria-hidden="true" />
          Import
        </button>
      </div>
      <div className="flex h-[calc(100vh-272px)] flex-wrap content-start gap-4 overflow-y-auto">
        <NewProjectCard onCreate={() => setCreateOpen(true)} />
        {passing.map((project) => (
          <ProjectCard
            key={project.uid}
            project={project}
            onExport={setExporting}
            onDelete={(target) => {
              setChosen(target);
              setDeleteOpen(true);
            }}
          />
        ))}
      </div>
      {exporting && <ExportDialog project={exporting} onClose={() => setExporting(null)} />}
      <CreateProjectDialog isOpen={createOpen} onClose={() => setCreateOpen(false)} />
      <DeleteProjectDialog
        isOpen={deleteOpen}
        project={chosen}
        onClose={() => setDeleteOpen(false)}
        onFinished={() => {
          setDeleteOpen(false);
          setChosen(null);
        }}
      />
    </section>
  );
}
