import { useEffect, useMemo, useSyncExternalStore } from "react";
import type { BodyTree } from "../../core";
import { bodyParseToShow } from "./lines/BodyParse";
import { HostTreeLines } from "./lines/HostTreeLines";
import { PaneMessage } from "./PaneMessage";
import type { FilterOwner } from "./filter/useResponseFilter";
import { SearchableBody } from "./SearchableBody";

/** A JSON body the host keeps and works out as a tree: its answer's `tree`, and its key there. */
export interface KeptTree {
  key: string;
  tree: BodyTree;
}

/**
 * The response body: a tree when it is JSON, preformatted text otherwise, with the search and
 * (for JSON) the filter that `filterOwner`, the request, remembers. A large JSON body stays in the
 * host (`kept`), which hands over the lines drawn.
 */
export function ResponseBodyView({
  data,
  kept = null,
  filterOwner = null,
}: {
  data: string;
  kept?: KeptTree | null;
  filterOwner?: FilterOwner | null;
}) {
  if (kept) return <HostTreeBody kept={kept} filterOwner={filterOwner} />;
  return <PageBody data={data} filterOwner={filterOwner} />;
}

function PageBody({ data, filterOwner }: { data: string; filterOwner: FilterOwner | null }) {
  const parse = useMemo(() => bodyParseToShow(data), [data]);
  const shape = useSyncExternalStore(parse.subscribe, parse.getSnapshot);
  useEffect(() => parse.hold(), [parse]);

  if (shape.kind === "pending") return <PaneMessage>Processing...</PaneMessage>;
  return (
    <SearchableBody
      bodyId={parse.id}
      body={{ text: data }}
      lines={shape.kind === "json" ? shape.lines : null}
      filterOwner={filterOwner}
    />
  );
}

function HostTreeBody({ kept, filterOwner }: { kept: KeptTree; filterOwner: FilterOwner | null }) {
  // A new answer is a new tree, even under the same key.
  const lines = useMemo(() => new HostTreeLines(kept.key, kept.tree), [kept.key, kept.tree]);
  const failure = useSyncExternalStore(lines.subscribe, () => lines.failure);
  if (failure !== null) return <PaneMessage>{`The response can no longer be shown: ${failure}`}</PaneMessage>;
  return (
    <SearchableBody bodyId={`host-${lines.id}`} body={{ hostKey: kept.key }} lines={lines} filterOwner={filterOwner} />
  );
}
