// The page's handle on filtering one body: the body goes to a filter worker once, on the first
// filter, in pieces (see bodyPieces); each path is answered with the result's JSON text. Only the latest path's answer is
// delivered. Where there are no workers (the tests' Node) the same session runs on the page.
import { sendInPieces } from "../bodyPieces";
import FilterWorker from "./filterWorker?worker&inline";
import { FilterSession, type FilterAnswer, type FilterRequest } from "./filterSession";

export type FilterResult = { text: string } | { error: string };

export class BodyFilter {
  private readonly body: string;
  private send: ((request: FilterRequest) => void) | null = null;
  private close: (() => void) | null = null;
  private id = 0;
  private pending: ((result: FilterResult) => void) | null = null;
  /** Paths asked while the body's pieces are still going over; null once they have. */
  private held: FilterRequest[] | null = null;

  constructor(body: string) {
    this.body = body;
  }

  /** The result of `path` over the body; a later call makes an earlier one never settle. */
  run(path: string): Promise<FilterResult> {
    this.open();
    const id = ++this.id;
    return new Promise((resolve) => {
      this.pending = (result) => {
        if (id === this.id) resolve(result);
      };
      const request: FilterRequest = { type: "filter", id, path };
      if (this.held) this.held.push(request);
      else this.send?.(request);
    });
  }

  /** Lets the worker go; a later run starts another. */
  dispose(): void {
    this.pending = null;
    this.close?.();
    this.send = null;
    this.close = null;
    this.held = null;
  }

  private receive(answer: FilterAnswer): void {
    if (answer.id !== this.id) return;
    this.pending?.("error" in answer ? { error: answer.error } : { text: answer.text });
  }

  private open(): void {
    if (this.send) return;
    if (typeof Worker === "undefined") {
      const session = new FilterSession();
      let closed = false;
      this.send = (request) => {
        const answer = session.receive(request);
        if (answer) setTimeout(() => !closed && this.receive(answer), 0);
      };
      this.close = () => (closed = true);
    } else {
      const worker = new FilterWorker();
      worker.onmessage = (event: MessageEvent<FilterAnswer>) => this.receive(event.data);
      // A worker that dies (out of memory, say) answers nothing: its error event says why.
      worker.onerror = (event) =>
        this.pending?.({ error: `The filter stopped: ${event.message || "the body may be too large"}` });
      this.send = (request) => worker.postMessage(request);
      this.close = () => worker.terminate();
    }
    const send = this.send;
    this.held = [];
    sendInPieces(
      this.body,
      send,
      () => this.send !== send,
      () => {
        const held = this.held ?? [];
        this.held = null;
        for (const request of held) send(request);
      },
    );
  }
}
