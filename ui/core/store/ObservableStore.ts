// Base of the interface's stores: an immutable snapshot that is replaced, never mutated, and a
// set of listeners told after each change. `subscribe` and `getSnapshot` are bound so they can
// be handed straight to useSyncExternalStore; unchanged parts keep their identity, so a view
// that reads one part re-renders only when that part is replaced.

export type Listener = () => void;

export class ObservableStore<S extends object> {
  private state: Readonly<S>;
  private readonly listeners = new Set<Listener>();

  constructor(initial: S) {
    this.state = Object.freeze({ ...initial });
  }

  readonly getSnapshot = (): Readonly<S> => this.state;

  readonly subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  /** Replaces the named parts of the state and notifies every listener. */
  protected replace(changes: Partial<S>): void {
    this.state = Object.freeze({ ...this.state, ...changes });
    for (const listener of [...this.listeners]) listener();
  }
}
