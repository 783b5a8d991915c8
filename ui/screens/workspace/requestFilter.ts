// Which requests the sidebar's filter field lets through: the typed text, trimmed, found
// anywhere in a request's name, method or URL, whatever the letter case. In the tree, a folder
// stays while it holds a request that matches.
import type { RequestRecord, TreeNode } from "../../core";

type Filterable = Pick<RequestRecord, "name" | "method" | "url">;

export function matchesFilter(request: Filterable, filterText: string): boolean {
  const needle = filterText.trim().toLowerCase();
  if (needle === "") return true;
  // Loaded rows come from the database as they were stored, so guard against a missing field.
  return [request.name, request.method, request.url].some((field) => (field ?? "").toLowerCase().includes(needle));
}

/** The list itself when nothing is filtered, so an unfiltered list keeps its identity. */
export function filterRequests<T extends Filterable>(requests: readonly T[], filterText: string): readonly T[] {
  if (filterText.trim() === "") return requests;
  return requests.filter((request) => matchesFilter(request, filterText));
}

/**
 * The tree as the filter shows it: the requests that match, and the folders that hold one at any
 * depth (with only those of their items). The tree itself when nothing is filtered.
 */
export function filterTree(nodes: readonly TreeNode[], filterText: string): readonly TreeNode[] {
  if (filterText.trim() === "") return nodes;
  return nodes.flatMap((node): TreeNode[] => {
    if (node.kind === "request") return matchesFilter(node.request, filterText) ? [node] : [];
    const children = filterTree(node.children, filterText);
    return children.length > 0 ? [{ ...node, children: [...children] }] : [];
  });
}
