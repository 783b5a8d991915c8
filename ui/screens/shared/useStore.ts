// Reads one part of an observable store and re-renders only when that part is replaced. The
// stores never mutate their snapshots, so an unchanged part keeps its identity and the selector's
// result is stable between notifications.
import { useCallback, useSyncExternalStore } from "react";

interface Observable<S> {
  subscribe(listener: () => void): () => void;
  getSnapshot(): S;
}

export function useStore<S, T>(store: Observable<S>, selector: (state: S) => T): T {
  const read = useCallback(() => selector(store.getSnapshot()), [store, selector]);
  return useSyncExternalStore(store.subscribe, read, read);
}
