// The content of a project tab: the project's request list beside the editor of the selected
// request.
import type { Project } from '../../core';

export function ProjectWorkspace({ project }: { project: Project }) {
  return <div className="flex h-full items-center justify-center text-gray-400">{project.name}</div>;
}
