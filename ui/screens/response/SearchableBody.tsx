// A read body with the tools to look through it: the search bar over it (Ctrl+F) and, for a JSON
// body, the JSONPath filter under it. The search runs over what is shown: the filter's result
// while one applies, else the whole body.

import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { FilterField } from "./filter/FilterField";
import { useResponseFilter, type FilterOwner } from "./filter/useResponseFilter";
import { JsonTreeView } from "./JsonTreeView";
import { BodySearch, HostBodySearch, keptText } from "../../core";
import { bodyParseFor } from "./lines/BodyParse";
import type { JsonLines, TreeLines } from "./lines/JsonLines";
import { PaneMessage } from "./PaneMessage";
import { PlainTextBody } from "./PlainTextBody";
import { SearchBar } from "./search/SearchBar";
import { useBodySearch } from "./search/useBodySearch";
import { useSearchShortcut } from "./search/useSearchShortcut";

/** The body: its text on the page, or the key under which the host keeps it (a JSON body). */
export type ShownBody = { text: string } | { hostKey: string };

interface SearchableBodyProps {
  /** Tells bodies apart cheaply (the parse's id, or the host's key): a new body starts with a new tree. */
  bodyId: number | string;
  body: ShownBody;
  /** The body's tree lines when it is JSON, else null (shown as text). */
  lines: TreeLines | null;
  filterOwner: FilterOwner | null;
}

/** The lines of a filter's result (a JSON array text) once read, and which reading they are. */
function useResultLines(result: string | null): { lines: JsonLines; id: number } | null {
  const parse = useMemo(() => (result === null ? null : bodyParseFor(result)), [result]);
  const subscribe = useCallback((listener: () => void) => parse?.subscribe(listener) ?? (() => {}), [parse]);
  const shape = useSyncExternalStore(subscribe, () => parse?.getSnapshot() ?? null);
  useEffect(() => parse?.hold(), [parse]);
  return parse && shape?.kind === "json" ? { lines: shape.lines, id: parse.id } : null;
}

export function SearchableBody({ bodyId, body, lines, filterOwner }: SearchableBodyProps) {
  const rootRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const returnFocus = useRef<Element | null>(null);
  const [searching, setSearching] = useState(false);
  // Each Ctrl+F puts the focus in the field, with its text selected to be typed over.
  const [focusAsks, setFocusAsks] = useState(0);
  useLayoutEffect(() => {
    if (focusAsks === 0) return;
    inputRef.current?.focus();
    inputRef.current?.select();
  }, [focusAsks]);

  const text = "text" in body ? body.text : null;
  const hostKey = "hostKey" in body ? body.hostKey : null;
  // The host hands its text over only when a filter first runs.
  const filterBody = useMemo(() => (hostKey === null ? (text ?? "") : () => keptText(hostKey)), [hostKey, text]);
  const filter = useResponseFilter(lines ? filterBody : "", lines ? filterOwner : null);
  const result = useResultLines(lines ? filter.filtered : null);
  const shownLines = result?.lines ?? lines;
  // The search runs where the shown text is: a filter's result on the page, else the body.
  const resultText = result?.lines.text ?? null;
  const openSearcher = useCallback(() => {
    if (resultText !== null) return new BodySearch(resultText, true);
    if (hostKey !== null) return new HostBodySearch(hostKey);
    return new BodySearch(text ?? "", lines !== null);
  }, [resultText, hostKey, text, lines]);
  const search = useBodySearch(openSearcher, searching);

  useSearchShortcut(rootRef, () => {
    if (!searching) returnFocus.current = document.activeElement;
    setSearching(true);
    setFocusAsks((asks) => asks + 1);
  });
  const closeSearch = () => {
    setSearching(false);
    const back = returnFocus.current;
    returnFocus.current = null;
    if (back instanceof HTMLElement && back.isConnected) back.focus();
    else rootRef.current?.querySelector<HTMLElement>("[aria-label='Response body']")?.focus();
  };

  const treeSearch = useMemo(
    () =>
      searching && search.query
        ? {
            query: search.query,
            currentOffset: search.current?.offset ?? null,
            currentLine: search.current?.line ?? null,
          }
        : null,
    [searching, search.query, search.current],
  );
  const textSearch = useMemo(
    () =>
      searching && search.query
        ? {
            query: search.query,
            current: search.current ? { offset: search.current.offset, length: search.current.length } : null,
          }
        : null,
    [searching, search.query, search.current],
  );

  let content;
  if (shownLines)
    content = <JsonTreeView key={result ? `filtered-${result.id}` : bodyId} lines={shownLines} search={treeSearch} />;
  else content = <PlainTextBody text={text ?? ""} search={textSearch} />;

  return (
    <div ref={rootRef} className="absolute inset-0 flex flex-col">
      {searching && <SearchBar state={search} isJson={shownLines !== null} inputRef={inputRef} onClose={closeSearch} />}
      <div className="relative min-h-0 flex-1">
        {lines && filter.filtered !== null && !result ? <PaneMessage>Filtering...</PaneMessage> : content}
      </div>
      {lines && <FilterField state={filter} />}
    </div>
  );
}
