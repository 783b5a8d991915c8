import { useEffect, useMemo, useSyncExternalStore } from "react";
import { bodyParseToShow } from "./lines/BodyParse";
import { PaneMessage } from "./PaneMessage";
import type { FilterOwner } from "./filter/useResponseFilter";
import { SearchableBody } from "./SearchableBody";

/**
 * The response body: a tree when it is JSON, preformatted text otherwise, with the search and
 * (for JSON) the filter that `filterOwner`, the request, remembers.
 */
export function ResponseBodyView({ data, filterOwner = null }: { data: string; filterOwner?: FilterOwner | null }) {
  const parse = useMemo(() => bodyParseToShow(data), [data]);
  const shape = useSyncExternalStore(parse.subscribe, parse.getSnapshot);
  useEffect(() => parse.hold(), [parse]);

  if (shape.kind === "pending") return <PaneMessage>Processing...</PaneMessage>;
  return (
    <SearchableBody
      bodyId={parse.id}
      text={data}
      lines={shape.kind === "json" ? shape.lines : null}
      filterOwner={filterOwner}
    />
  );
}
