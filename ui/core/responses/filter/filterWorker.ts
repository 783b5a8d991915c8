// The response filter in a worker of its own: parsing a large body and running a path over it
// never holds the window.
import { FilterSession, type FilterRequest } from "./filterSession";

const session = new FilterSession();

self.onmessage = (event: MessageEvent<FilterRequest>) => {
  const answer = session.receive(event.data);
  if (answer) self.postMessage(answer);
};
