// Which chunks of a long plain text are on the screen or near it, by where they start in the
// text: only those get the search's marks, as only the drawn lines of the tree do. The engine
// says so through an IntersectionObserver on the chunks (attribute data-chunk-start), looked at
// again as groups of chunks are added. Where there is none, no chunk is counted as shown.

import { useEffect, useState, type RefObject } from "react";

/** How far beyond the pane's edges a chunk still counts as shown, so a short scroll finds it marked. */
const NEAR = "50% 0px";

const NONE: ReadonlySet<number> = new Set();

export function useShownChunks(
  paneRef: RefObject<HTMLElement | null>,
  text: string,
  enabled: boolean,
  groupCount: number,
): ReadonlySet<number> {
  const [shown, setShown] = useState<{ text: string; starts: ReadonlySet<number> }>({ text, starts: NONE });

  useEffect(() => {
    const pane = paneRef.current;
    if (!enabled || !pane || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) =>
        setShown((before) => {
          const starts = new Set(before.text === text ? before.starts : NONE);
          for (const entry of entries) {
            const start = Number((entry.target as HTMLElement).dataset.chunkStart);
            if (entry.isIntersecting) starts.add(start);
            else starts.delete(start);
          }
          return { text, starts };
        }),
      { root: pane, rootMargin: NEAR },
    );
    for (const chunk of pane.querySelectorAll("[data-chunk-start]")) observer.observe(chunk);
    return () => observer.disconnect();
  }, [paneRef, text, enabled, groupCount]);

  return enabled && shown.text === text ? shown.starts : NONE;
}
