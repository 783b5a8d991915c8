import { useEffect, useMemo, useSyncExternalStore } from "react";
import { JsonTreeView } from "./JsonTreeView";
import { bodyParseToShow } from "./lines/BodyParse";
import { PaneMessage } from "./PaneMessage";
import { PlainTextBody } from "./PlainTextBody";

/** The response body: a tree when it is JSON, preformatted text otherwise. */
export function ResponseBodyView({ data }: { data: string }) {
  const parse = useMemo(() => bodyParseToShow(data), [data]);
  const shape = useSyncExternalStore(parse.subscribe, parse.getSnapshot);
  useEffect(() => parse.hold(), [parse]);

  if (shape.kind === "pending") return <PaneMessage>Processing...</PaneMessage>;
  if (shape.kind === "json") return <JsonTreeView key={parse.id} lines={shape.lines} />;
  return <PlainTextBody text={data} />;
}
