// The page's handle on the search of one body: it hands the body to a search worker once, starts
// a query (dropping the one before), follows its count, and fetches matches (where each starts,
// how long it is) a window at a time, so the page never holds more than the matches it is about to
// show. Where there are no workers (the tests' Node) the same session runs on the page, a slice per
// task.
// The body goes over in pieces (see bodyPieces), and the worker joins them: most of a second for
// 100 MB. A query asked before the worker says it is ready is searched on the page instead, in
// slices, over the page's own string (no copy), so that the first query after the bar opens does
// not wait for the hand-over; later ones go to the worker.
import { sendInPieces, workerChannel, type OpenWorkerChannel, type WorkerChannel } from "../bodyPieces";
import SearchWorker from "./searchWorker?worker&inline";
import type { MatchSpans } from "./MatchFinder";
import { SearchSession, type SearchAnswer, type SearchRequest } from "./searchSession";
import type { SearchQuery } from "./searchQuery";

const NO_SPANS: MatchSpans = { offsets: new Uint32Array(0), lengths: new Uint32Array(0) };

export interface SearchProgress {
  count: number;
  done: boolean;
}

export type SearchChannel = WorkerChannel<SearchRequest>;
export type OpenSearchChannel = OpenWorkerChannel<SearchRequest, SearchAnswer>;

/** A searcher on the page itself: a slice per task. */
function pageChannel(receive: (answer: SearchAnswer) => void): SearchChannel {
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

function openSearchWorker(receive: (answer: SearchAnswer) => void, onFailure: (text: string) => void): SearchChannel {
  if (typeof Worker === "undefined") return pageChannel(receive);
  return workerChannel(new SearchWorker(), receive, (message) => onFailure(message || "the search stopped"));
}

export class BodySearch {
  private readonly channel: SearchChannel;
  /** The body, kept for a search on the page until the worker has it whole; null from then on. */
  private text: string | null;
  private readonly isJson: boolean;
  /** The searcher on the page, while it runs a query asked before the worker was ready. */
  private local: SearchChannel | null = null;
  /** Where the current query runs. */
  private route: SearchChannel | null = null;
  private id = 0;
  private asks = 0;
  private listener: ((progress: SearchProgress) => void) | null = null;
  private failure: ((text: string) => void) | null = null;
  private readonly waiting = new Map<number, (spans: MatchSpans) => void>();
  private closed = false;

  /** `open` gives the worker's channel (a parameter for the tests). */
  constructor(text: string, isJson: boolean, open: OpenSearchChannel = openSearchWorker) {
    this.text = text;
    this.isJson = isJson;
    this.channel = open(
      (answer) => (answer.type === "ready" ? (this.text = null) : this.receive(answer)),
      (text) => this.failure?.(`The search stopped: ${text}`),
    );
    this.channel.send({ type: "kind", isJson });
    sendInPieces(
      text,
      (piece) => this.channel.send(piece),
      () => this.closed,
      () => {},
    );
  }

  /** Starts a search; `onProgress` hears its count grow until done. An empty query finds nothing. */
  search(query: SearchQuery, onProgress: (progress: SearchProgress) => void, onFailure: (text: string) => void): void {
    this.id++;
    this.dropWaiting();
    this.listener = onProgress;
    this.failure = onFailure;
    this.local?.close();
    this.local = null;
    if (this.text === null) {
      this.route = this.channel;
    } else {
      this.local = pageChannel((answer) => answer.type !== "ready" && this.receive(answer));
      this.local.send({ type: "kind", isJson: this.isJson });
      this.local.send({ type: "text", text: this.text });
      this.route = this.local;
    }
    this.route.send({ type: "search", id: this.id, query });
  }

  /** Where matches from..from+count-1 of the current search start, and their lengths (fewer if not found yet). */
  spans(from: number, count: number): Promise<MatchSpans> {
    const ask = ++this.asks;
    return new Promise((resolve) => {
      if (!this.route) return resolve(NO_SPANS);
      this.waiting.set(ask, resolve);
      this.route.send({ type: "spans", id: this.id, ask, from, count });
    });
  }

  dispose(): void {
    this.listener = null;
    this.failure = null;
    this.dropWaiting();
    this.closed = true;
    this.text = null;
    this.local?.close();
    this.channel.close();
  }

  private dropWaiting(): void {
    for (const resolve of this.waiting.values()) resolve(NO_SPANS);
    this.waiting.clear();
  }

  private receive(answer: Exclude<SearchAnswer, { type: "ready" }>): void {
    if (answer.id !== this.id) return;
    if (answer.type === "progress") {
      this.listener?.({ count: answer.count, done: answer.done });
      return;
    }
    const resolve = this.waiting.get(answer.ask);
    this.waiting.delete(answer.ask);
    resolve?.(answer.spans);
  }
}
