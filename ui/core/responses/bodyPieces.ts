// Handing a response body to a worker. A string posted to a worker is copied on the page's
// thread, which for a 100 MB body holds the window for most of a second; sent in pieces, a piece
// per task, the window answers between two of them. The worker joins the pieces (off the page).

/** Where requests go to a worker (or a session standing in for one), and how it is stopped. */
export interface WorkerChannel<Request> {
  send(request: Request): void;
  close(): void;
}

/** Opens a channel whose answers go to `receive`; `onFailure` hears why it stopped answering. */
export type OpenWorkerChannel<Request, Answer> = (
  receive: (answer: Answer) => void,
  onFailure: (text: string) => void,
) => WorkerChannel<Request>;

/**
 * A channel to `worker`. A worker that dies (out of memory, say) answers nothing: its error
 * event's message, empty when it has none, goes to `onError`.
 */
export function workerChannel<Request, Answer>(
  worker: Worker,
  receive: (answer: Answer) => void,
  onError: (message: string) => void,
): WorkerChannel<Request> {
  worker.onmessage = (event: MessageEvent<Answer>) => receive(event.data);
  worker.onerror = (event) => onError(event.message);
  return {
    send: (request) => worker.postMessage(request),
    close: () => worker.terminate(),
  };
}

/** Characters sent per task. */
export const PIECE_CHARS = 2 * 1024 * 1024;

export interface BodyPiece {
  type: "piece";
  text: string;
  last: boolean;
}

/**
 * Sends `text` as pieces, the next one a task after the last, until done or `stopped()`; calls
 * `sent` after the last piece.
 */
export function sendInPieces(
  text: string,
  send: (piece: BodyPiece) => void,
  stopped: () => boolean,
  sent: () => void,
  from = 0,
): void {
  if (stopped()) return;
  const to = Math.min(text.length, from + PIECE_CHARS);
  const last = to >= text.length;
  send({ type: "piece", text: text.slice(from, to), last });
  if (last) sent();
  else setTimeout(() => sendInPieces(text, send, stopped, sent, to), 0);
}

/** The worker's side: collects pieces and gives the whole text with the last one. */
export class PieceJoiner {
  private pieces: string[] = [];

  /** The whole body once `piece` was the last one, else null. */
  add(piece: BodyPiece): string | null {
    this.pieces.push(piece.text);
    if (!piece.last) return null;
    const whole = this.pieces.join("");
    this.pieces = [];
    return whole;
  }
}
