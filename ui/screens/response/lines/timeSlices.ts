// Long work on the interface thread is cut into short slices with a turn of the event loop in
// between, so clicks and scrolling are answered while a large body is read. A message-channel
// task is used rather than setTimeout, which the engine clamps to 4 ms once timers nest.

/** Work per slice: short enough that input waits at most this long. */
export const SLICE_MS = 12;

/** Runs `callback` in a task of its own after the pending ones; returns a canceller. */
export function inNextTask(callback: () => void): () => void {
  const channel = new MessageChannel();
  let cancelled = false;
  channel.port1.onmessage = () => {
    channel.port1.close();
    if (!cancelled) callback();
  };
  channel.port2.postMessage(null);
  return () => {
    cancelled = true;
    channel.port1.close();
  };
}

/** A `shouldYield` for scanners: true once `ms` have passed. */
export function yieldAfter(ms: number): () => boolean {
  const end = performance.now() + ms;
  return () => performance.now() >= end;
}

/** Runs `step` slice by slice until it returns true. */
export function runInSlices(step: (shouldYield: () => boolean) => boolean): Promise<void> {
  return new Promise((resolve, reject) => {
    const slice = () => {
      try {
        if (step(yieldAfter(SLICE_MS))) resolve();
        else inNextTask(slice);
      } catch (error) {
        reject(error);
      }
    };
    slice();
  });
}

/** Calls `callback` once the frame now being prepared has been painted. */
export function afterNextPaint(callback: () => void): () => void {
  let cancelTask: (() => void) | null = null;
  const frame = requestAnimationFrame(() => {
    // rAF runs just before the paint; the next task runs after it.
    cancelTask = inNextTask(callback);
  });
  return () => {
    cancelAnimationFrame(frame);
    cancelTask?.();
  };
}
