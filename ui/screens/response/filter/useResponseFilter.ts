// The JSONPath filter under a JSON body: its text, remembered per request (taken when the body is
// shown, written a moment after typing stops and when the body goes away), and its result, worked
// out in the filter's worker a moment after typing stops. An empty field, and a field whose path
// fails, leave the whole body shown.

import { useEffect, useMemo, useRef, useState } from "react";
import { BodyFilter, requestController } from "../../../core";

/** Typing pauses this long before the filter runs, and before it is written. */
const RUN_DELAY_MS = 250;
const WRITE_DELAY_MS = 500;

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

export function useResponseFilter(body: string, owner: FilterOwner | null) {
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
  const unwritten = useRef<{ text: string; owner: FilterOwner } | null>(null);
  const filter = useMemo(() => new BodyFilter(body), [body]);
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
    const timer = setTimeout(() => {
      void filter.run(wanted).then((result) => {
        if (live) setOutcome({ path: wanted, ...result });
      });
    }, RUN_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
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
  };
}

export type ResponseFilterState = ReturnType<typeof useResponseFilter>;
