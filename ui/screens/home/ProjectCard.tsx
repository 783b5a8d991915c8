// One project on the home screen. A click anywhere on the card opens the project's tab, except on
// the menu button, which toggles the card's menu. For the keyboard and assistive technology the
// card's name is the button that opens it, and the menu button stands beside it: a control
// inside another would hide one of them.
import { useState } from "react";
import cardPictureUrl from "@assets/images/ostrelan-card.png";
import { projectController, type Project } from "../../core";
import { MenuIcon, ProjectCardIcon } from "../shared/icons";
import { ScaledImage } from "../shared/ScaledImage";
import { cardFrame } from "./cardStyles";
import { ProjectCardMenu } from "./ProjectCardMenu";

export interface ProjectCardProps {
  project: Project;
  onExport: (project: Project) => void;
  onDelete: (project: Project) => void;
}

export function ProjectCard({ project, onExport, onDelete }: ProjectCardProps) {
  const [menuOpen, setMenuOpen] = useState(false);
  const [menuButton, setMenuButton] = useState<HTMLButtonElement | null>(null);
  const open = () => projectController.openProject(project);

  return (
    <div data-project={project.uid} onClick={open} className={`${cardFrame} flex flex-col`}>
      <div className="flex items-start justify-between">
        <div className="flex h-16 w-16 items-center justify-center rounded-full bg-brand/5 p-2 dark:bg-blue-900/20">
          <ProjectCardIcon size={40} aria-hidden="true" className="text-brand dark:text-blue-400" />
        </div>
        <div className="relative">
          <button
            ref={setMenuButton}
            type="button"
            aria-label="Project menu"
            aria-haspopup="menu"
            aria-expanded={menuOpen}
            onClick={(event) => {
              event.stopPropagation();
              setMenuOpen((isOpen) => !isOpen);
            }}
            className="rounded-full bg-brand/5 p-2 transition-colors hover:bg-brand/10 dark:bg-blue-900/20 dark:hover:bg-blue-900/30"
          >
            <MenuIcon size={20} aria-hidden="true" className="text-brand dark:text-blue-400" />
          </button>
          {menuOpen && (
            <ProjectCardMenu
              anchor={menuButton}
              onClose={() => setMenuOpen(false)}
              onExport={() => onExport(project)}
              onDelete={() => onDelete(project)}
            />
          )}
        </div>
      </div>
      <h3 className="mt-4 line-clamp-2 text-lg font-bold break-words text-blue-950 dark:text-blue-100">
        {/* Its click (also from Enter or Space) reaches the card, which opens the project. */}
        <button type="button" aria-label={`Open project ${project.name}`} className="rounded text-left">
          {project.name}
        </button>
      </h3>
      <p className="mt-2 line-clamp-2 text-sm break-words text-gray-500 dark:text-gray-400">{project.description}</p>
      {/* The packaged card picture is 1436 × 1110; shown 128 px wide. */}
      <ScaledImage
        src={cardPictureUrl}
        alt="Ostrelan Card"
        width={128}
        height={99}
        className="pointer-events-none absolute right-1 bottom-1 h-auto w-32 opacity-20 dark:opacity-5"
      />
    </div>
  );
}
