// The JSONPath filter under a JSON body: its text, remembered per request (taken when the body is
// shown, written a moment after typing stops and when the body goes away), and its result, worked
// out in the filter's worker a moment after typing stops, said to be under way when it takes
// longer than a moment. An empty field, and a field whose path fails, leave the whole body shown.

import { useEffect, useMemo, useRef, useState } from "react";
import { BodyFilter, requestController, type FilterBody, type OpenFilterChannel } from "../../../core";

/** Typing pauses this long before the filter runs, and before it is written. */
const RUN_DELAY_MS = 250;
const WRITE_DELAY_MS = 500;
/** A filter that runs longer than this is said to be running; a quicker one shows no note to flicker. */
export const SLOW_FILTER_MS = 150;

/** The request whose response this is, which keeps the filter. */
export interface FilterOwner {
  id: string;
  projectId: string;
  /** The filter as loaded with the request. */
  stored?: string | null;
}

function writeTyped(unwritten: { current: { text: string; owner: FilterOwner } | null }): void {
  const typed = unwritten.current;
  unwritten.current = null;
  if (typed) void requestController.setResponseFilter(typed.owner.id, typed.owner.projectId, typed.text);
}

type Outcome = { path: string; text: string } | { path: string; error: string };

/** `openFilter` gives the filter's worker (a parameter for the tests). */
export function useResponseFilter(body: FilterBody, owner: FilterOwner | null, openFilter?: OpenFilterChannel) {
  // What was typed here, for the request it was typed under; another request shows its own.
  const ownerId = owner?.id ?? "";
  const [typed, setTyped] = useState<{ ownerId: string; text: string } | null>(null);
  const path =
    typed && typed.ownerId === ownerId
      ? typed.text
      : owner
        ? requestController.responseFilterOf({ id: owner.id, response_filter: owner.stored })
        : "";
  const [outcome, setOutcome] = useState<Outcome | null>(null);
  // The path whose run has outlasted SLOW_FILTER_MS without an answer.
  const [slowPath, setSlowPath] = useState<string | null>(null);
  const unwritten = useRef<{ text: string; owner: FilterOwner } | null>(null);
  const filter = useMemo(() => new BodyFilter(body, openFilter), [body, openFilter]);
  useEffect(() => () => filter.dispose(), [filter]);

  // Written a moment after the last key, and at once when the body goes away before that.
  useEffect(() => {
    const timer = setTimeout(() => writeTyped(unwritten), WRITE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [path]);
  useEffect(() => () => writeTyped(unwritten), []);

  useEffect(() => {
    const wanted = path.trim();
    if (wanted === "") return;
    let live = true;
    let slowTimer: ReturnType<typeof setTimeout> | undefined;
    const timer = setTimeout(() => {
      slowTimer = setTimeout(() => setSlowPath(wanted), SLOW_FILTER_MS);
      void filter.run(wanted).then((result) => {
        if (!live) return;
        clearTimeout(slowTimer);
        setOutcome({ path: wanted, ...result });
      });
    }, RUN_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
      clearTimeout(slowTimer);
    };
  }, [path, filter]);

  const setPath = (text: string) => {
    if (owner) unwritten.current = { text, owner };
    setTyped({ ownerId, text });
  };

  const wanted = path.trim();
  const current = outcome?.path === wanted ? outcome : null;
  return {
    path,
    setPath,
    /** The result's JSON text, while the field holds a path that ran; null: show the whole body. */
    filtered: wanted !== "" && current && "text" in current ? current.text : null,
    error: wanted !== "" && current && "error" in current ? current.error : null,
    /** A path typed whose result has not come yet. */
    running: wanted !== "" && current === null,
    /** A path running for longer than SLOW_FILTER_MS without its result: "Filtering…" is shown. */
    slow: wanted !== "" && current === null && slowPath === wanted,
  };
}

export type ResponseFilterState = ReturnType<typeof useResponseFilter>;
