// The page's handle on filtering one body: the body goes to a filter worker once, on the first
// filter, in pieces (see bodyPieces); each path is answered with the result's JSON text. Only the latest path's answer is
// delivered. Where there are no workers (the tests' Node) the same session runs on the page.
import { sendInPieces, workerChannel, type OpenWorkerChannel, type WorkerChannel } from "../bodyPieces";
import FilterWorker from "./filterWorker?worker&inline";
import { FilterSession, type FilterAnswer, type FilterRequest } from "./filterSession";

export type FilterResult = { text: string } | { error: string };

/** The body to filter, or how to get it when it is not on the page yet (a body the host keeps). */
export type FilterBody = string | (() => Promise<string>);

export type FilterChannel = WorkerChannel<FilterRequest>;
export type OpenFilterChannel = OpenWorkerChannel<FilterRequest, FilterAnswer>;

/** A filter on the page itself, answering a task later as a worker would. */
function pageChannel(receive: (answer: FilterAnswer) => void): FilterChannel {
  const session = new FilterSession();
  let closed = false;
  return {
    send: (request) => {
      const answer = session.receive(request);
      if (answer) setTimeout(() => !closed && receive(answer), 0);
    },
    close: () => (closed = true),
  };
}

function openFilterWorker(receive: (answer: FilterAnswer) => void, onFailure: (text: string) => void): FilterChannel {
  if (typeof Worker === "undefined") return pageChannel(receive);
  return workerChannel(new FilterWorker(), receive, (message) =>
    onFailure(`The filter stopped: ${message || "the body may be too large"}`),
  );
}

export class BodyFilter {
  private readonly body: FilterBody;
  private readonly openChannel: OpenFilterChannel;
  private channel: FilterChannel | null = null;
  private id = 0;
  private pending: ((result: FilterResult) => void) | null = null;
  /** Paths asked while the body's pieces are still going over; null once they have. */
  private held: FilterRequest[] | null = null;

  /** `open` gives the worker's channel (a parameter for the tests). */
  constructor(body: FilterBody, open: OpenFilterChannel = openFilterWorker) {
    this.body = body;
    this.openChannel = open;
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
      else this.channel?.send(request);
    });
  }

  /** Lets the worker go; a later run starts another. */
  dispose(): void {
    this.pending = null;
    this.channel?.close();
    this.channel = null;
    this.held = null;
  }

  private receive(answer: FilterAnswer): void {
    if (answer.id !== this.id) return;
    this.pending?.("error" in answer ? { error: answer.error } : { text: answer.text });
  }

  private open(): void {
    if (this.channel) return;
    const channel = this.openChannel(
      (answer) => this.receive(answer),
      (error) => this.pending?.({ error }),
    );
    this.channel = channel;
    this.held = [];
    const send = (text: string) =>
      sendInPieces(
        text,
        (piece) => channel.send(piece),
        () => this.channel !== channel,
        () => {
          const held = this.held ?? [];
          this.held = null;
          for (const request of held) channel.send(request);
        },
      );
    if (typeof this.body === "string") {
      send(this.body);
      return;
    }
    this.body().then(send, (error: unknown) => {
      if (this.channel !== channel) return;
      // A later run asks for the body again.
      channel.close();
      this.channel = null;
      this.held = null;
      this.pending?.({ error: `The body could not be read: ${typeof error === "string" ? error : String(error)}` });
    });
  }
}
