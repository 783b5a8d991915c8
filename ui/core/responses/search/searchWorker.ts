// A body search in a worker of its own, so that a search of a 100 MB body never holds the window.
// Between two slices a zero timeout lets the next message (a newer query) in.
import { SearchSession, type SearchAnswer, type SearchRequest } from "./searchSession";

const session = new SearchSession(
  (message: SearchAnswer) =>
    message.type === "spans"
      ? self.postMessage(message, {
          transfer: [message.spans.offsets.buffer as ArrayBuffer, message.spans.lengths.buffer as ArrayBuffer],
        })
      : self.postMessage(message),
  (callback) => setTimeout(callback, 0),
);

self.onmessage = (event: MessageEvent<SearchRequest>) => session.receive(event.data);
