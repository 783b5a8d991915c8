// The editor's local copy of the record's method, URL, body and body type. Whenever the store
// hands over a new record object for the request (after a method change, a send or a save has
// landed) the copy is taken again from it, so what was written or sent is what the editor shows.
import { useCallback, useState } from 'react';
import type { RequestRecord } from '../../core';

export interface RequestDraft {
  method: string;
  url: string;
  body: string;
  bodyType: string;
}

export function draftFrom(request: RequestRecord): RequestDraft {
  return {
    method: request.method || 'GET',
    url: request.url || '',
    body: request.body || '',
    bodyType: request.body_type || 'none',
  };
}

export function useRequestDraft(request: RequestRecord) {
  const [draft, setDraft] = useState(() => draftFrom(request));
  const [takenFrom, setTakenFrom] = useState(request);

  // Adjusted during render rather than in an effect, so no frame ever shows the old values
  // beside the new record.
  let current = draft;
  if (takenFrom !== request) {
    current = draftFrom(request);
    setTakenFrom(request);
    setDraft(current);
  }

  // Stable, so views given a setter built on it need not re-render while the text is typed.
  const update = useCallback(
    (changes: Partial<RequestDraft>) => setDraft((previous) => ({ ...previous, ...changes })),
    [],
  );
  return { draft: current, update };
}
