// How many of a long list's rows to put in the page: a screenful at once, then the rest a batch
// per frame. A thousand rows of buttons at once cost the window about 200 ms before anything
// showed; the first batch paints in a few frames, and the others follow while the user reads.
// Starts again from the first batch whenever `list` changes (a new search, a new entry).
import { useEffect, useState } from "react";

export const FIRST_ROWS = 40;
const MORE_ROWS = 200;

export function useGrowingCount(list: unknown, total: number): number {
  const [state, setState] = useState({ list, count: FIRST_ROWS });
  // A new list starts from the first batch in the same render, not one render late.
  const count = state.list === list ? state.count : FIRST_ROWS;
  if (state.list !== list) setState({ list, count: FIRST_ROWS });

  useEffect(() => {
    if (count >= total) return;
    // After the frame that shows the rows so far is painted.
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setState((s) => (s.list === list ? { list, count: s.count + MORE_ROWS } : s)), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      if (timer !== undefined) clearTimeout(timer);
    };
  }, [list, count, total]);

  return Math.min(count, total);
}
