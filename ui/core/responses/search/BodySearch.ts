// The page's handle on the search of one body: it hands the body to a search worker once, starts
// a query (dropping the one before), follows its count, and fetches match offsets a window at a
// time, so the page never holds more than the matches it is about to show. Where there are no
// workers (the tests' Node) the same session runs on the page, a slice per task.
// The body goes over in pieces (see bodyPieces); whatever is asked meanwhile follows the last one.
import { sendInPieces } from "../bodyPieces";
import SearchWorker from "./searchWorker?worker&inline";
import { SearchSession, type SearchAnswer, type SearchRequest } from "./searchSession";
import type { SearchQuery } from "./searchQuery";

export interface SearchProgress {
  count: number;
  done: boolean;
}

interface Channel {
  send(request: SearchRequest): void;
  close(): void;
}

function openChannel(receive: (answer: SearchAnswer) => void, onFailure: (text: string) => void): Channel {
  if (typeof Worker === "undefined") {
    let closed = false;
    const session = new SearchSession(
      (answer) => setTimeout(() => !closed && receive(answer), 0),
      (callback) => setTimeout(() => !closed && callback(), 0),
    );
    return {
      send: (request) => session.receive(request),
      close: () => (closed = true),
    };
  }
  const worker = new SearchWorker();
  worker.onmessage = (event: MessageEvent<SearchAnswer>) => receive(event.data);
  // A worker that dies (out of memory, say) answers nothing: its error event says why.
  worker.onerror = (event) => onFailure(event.message || "the search stopped");
  return {
    send: (request) => worker.postMessage(request),
    close: () => worker.terminate(),
  };
}

export class BodySearch {
  private readonly channel: Channel;
  private id = 0;
  private asks = 0;
  private listener: ((progress: SearchProgress) => void) | null = null;
  private failure: ((text: string) => void) | null = null;
  private readonly waiting = new Map<number, (offsets: Uint32Array) => void>();
  /** Requests held back until the body's last piece has gone; null once it has. */
  private held: SearchRequest[] | null = [];
  private closed = false;

  constructor(text: string, isJson: boolean) {
    this.channel = openChannel(
      (answer) => this.receive(answer),
      (text) => this.failure?.(`The search stopped: ${text}`),
    );
    this.channel.send({ type: "kind", isJson });
    sendInPieces(
      text,
      (piece) => this.channel.send(piece),
      () => this.closed,
      () => {
        const held = this.held ?? [];
        this.held = null;
        for (const request of held) this.channel.send(request);
      },
    );
  }

  private send(request: SearchRequest): void {
    if (this.held) this.held.push(request);
    else this.channel.send(request);
  }

  /** Starts a search; `onProgress` hears its count grow until done. An empty query finds nothing. */
  search(query: SearchQuery, onProgress: (progress: SearchProgress) => void, onFailure: (text: string) => void): void {
    this.id++;
    this.dropWaiting();
    this.listener = onProgress;
    this.failure = onFailure;
    this.send({ type: "search", id: this.id, query });
  }

  /** The start offsets of matches from..from+count-1 of the current search (fewer if not found yet). */
  offsets(from: number, count: number): Promise<Uint32Array> {
    const ask = ++this.asks;
    return new Promise((resolve) => {
      this.waiting.set(ask, resolve);
      this.send({ type: "offsets", id: this.id, ask, from, count });
    });
  }

  dispose(): void {
    this.listener = null;
    this.failure = null;
    this.dropWaiting();
    this.closed = true;
    this.channel.close();
  }

  private dropWaiting(): void {
    for (const resolve of this.waiting.values()) resolve(new Uint32Array(0));
    this.waiting.clear();
  }

  private receive(answer: SearchAnswer): void {
    if (answer.id !== this.id) return;
    if (answer.type === "progress") {
      this.listener?.({ count: answer.count, done: answer.done });
      return;
    }
    const resolve = this.waiting.get(answer.ask);
    this.waiting.delete(answer.ask);
    resolve?.(answer.offsets);
  }
}
