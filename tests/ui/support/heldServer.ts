// A loopback HTTP server that holds each request until the test answers it, so a test can look
// at the interface while a send is in flight and decide when (and whether) it ends.

import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";

export interface HeldRequest {
  method: string;
  url: string;
  body: string;
  answer(status: number, body: string, contentType?: string): void;
}

export interface HeldServer {
  readonly url: string;
  /** The earliest request not yet handed out, once it has fully arrived. */
  nextRequest(): Promise<HeldRequest>;
  /** Requests that arrived and have not been answered yet. */
  readonly waiting: HeldRequest[];
  /** Drops every open connection, which fails the requests still held. */
  close(): Promise<void>;
}

export async function startHeldServer(): Promise<HeldServer> {
  const waiting: HeldRequest[] = [];
  const unclaimed: HeldRequest[] = [];
  const waiters: Array<(request: HeldRequest) => void> = [];

  const hold = (req: IncomingMessage, res: ServerResponse, body: string) => {
    const held: HeldRequest = {
      method: req.method ?? "",
      url: req.url ?? "",
      body,
      answer(status, text, contentType = "application/json") {
        waiting.splice(waiting.indexOf(held), 1);
        res.writeHead(status, { "content-type": contentType });
        res.end(text);
      },
    };
    waiting.push(held);
    const waiter = waiters.shift();
    if (waiter) waiter(held);
    else unclaimed.push(held);
  };

  const server = createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on("data", (chunk: Buffer) => chunks.push(chunk));
    req.on("end", () => hold(req, res, Buffer.concat(chunks).toString("utf8")));
  });
  server.keepAliveTimeout = 1;
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;

  return {
    url: `http://127.0.0.1:${port}`,
    waiting,
    nextRequest() {
      const first = unclaimed.shift();
      return first ? Promise.resolve(first) : new Promise((resolve) => waiters.push(resolve));
    },
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
