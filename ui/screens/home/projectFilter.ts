// Which projects the home screen's search lets through, and the panel border that tells whether
// the search found anything.
import type { Project } from "../../core";

/** Projects whose name contains the search text, ignoring case; an empty search passes all. */
export function filterProjects(projects: readonly Project[], search: string): readonly Project[] {
  if (search === "") return projects;
  const needle = search.toLowerCase();
  return projects.filter((project) => project.name.toLowerCase().includes(needle));
}

export type PanelBorder = "none" | "no-match" | "match";

export function panelBorder(search: string, passing: number): PanelBorder {
  if (search === "") return "none";
  return passing === 0 ? "no-match" : "match";
}

export const panelBorderClass: Readonly<Record<PanelBorder, string>> = {
  none: "border-transparent",
  "no-match": "border-red-500",
  match: "border-green-500",
};
