// Which requests the sidebar's filter field lets through: the typed text, trimmed, found
// anywhere in a request's name, method or URL, whatever the letter case. In the tree, a folder
// stays while it holds a request that matches.
import type { RequestRecord, TreeNode } from "../../core";

type Filterable = Pick<RequestRecord, "name" | "method" | "url">;

// Each record's fields in lower case, kept while the record lives: a key in the filter then reads
// every request of a large project without lowering its text again. Records are replaced, never
// changed, when a request changes. The separator cannot be typed into the field.
const SEPARATOR = "\u0000";
const lowered = new WeakMap<Filterable, string>();

function searchText(request: Filterable): string {
  let text = lowered.get(request);
  if (text === undefined) {
    // Loaded rows come from the database as they were stored, so guard against a missing field.
    text = [request.name, request.method, request.url].map((field) => (field ?? "").toLowerCase()).join(SEPARATOR);
    lowered.set(request, text);
  }
  return text;
}

const needleOf = (filterText: string) => filterText.trim().toLowerCase();

export function matchesFilter(request: Filterable, filterText: string): boolean {
  const needle = needleOf(filterText);
  return needle === "" || searchText(request).includes(needle);
}

/** The list itself when nothing is filtered, so an unfiltered list keeps its identity. */
export function filterRequests<T extends Filterable>(requests: readonly T[], filterText: string): readonly T[] {
  const needle = needleOf(filterText);
  if (needle === "") return requests;
  return requests.filter((request) => searchText(request).includes(needle));
}

/**
 * The tree as the filter shows it: the requests that match, and the folders that hold one at any
 * depth (with only those of their items). The tree itself when nothing is filtered.
 */
export function filterTree(nodes: readonly TreeNode[], filterText: string): readonly TreeNode[] {
  const needle = needleOf(filterText);
  if (needle === "") return nodes;
  const keep = (list: readonly TreeNode[]): TreeNode[] =>
    list.flatMap((node): TreeNode[] => {
      if (node.kind === "request") return searchText(node.request).includes(needle) ? [node] : [];
      const children = keep(node.children);
      return children.length > 0 ? [{ ...node, children }] : [];
    });
  return keep(nodes);
}
