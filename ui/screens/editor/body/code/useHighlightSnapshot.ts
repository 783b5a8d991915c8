// The highlight of the current text, derived from the previous render's highlight so that an edit
// costs in proportion to what it changed (state from the previous render, updated while
// rendering, as React recommends for derived values).

import { useState } from "react";
import { advanceHighlight, type HighlightSnapshot } from "../highlight/highlightSnapshot";

export function useHighlightSnapshot(text: string): HighlightSnapshot {
  const [snapshot, setSnapshot] = useState(() => advanceHighlight(null, text));
  if (snapshot.text === text) return snapshot;
  const next = advanceHighlight(snapshot, text);
  setSnapshot(next);
  return next;
}
