// A small HTTP server on 127.0.0.1 that records what it receives and answers with JSON. It can
// listen on a Unix socket too, for a client that is told to reach it there (curl --unix-socket).

import {
  createServer,
  type IncomingHttpHeaders,
  type IncomingMessage,
  type Server,
  type ServerResponse,
} from "node:http";
import { createServer as createNetServer, type AddressInfo, type Server as NetServer, type Socket } from "node:net";
import { afterAll, beforeAll, beforeEach } from "vitest";

export interface Received {
  method: string;
  /** The request target as it came; bytes past ASCII read one character per byte (Latin-1). */
  url: string;
  headers: IncomingHttpHeaders;
  /** Names and values as they came, in order: [name, value, name, value, ...]. */
  rawHeaders: string[];
  body: string;
  /** The body's bytes, for a body that is not UTF-8 text. */
  bytes: Buffer;
}

export interface EchoServer {
  readonly url: string;
  /** The Unix socket it also listens on, when asked for one. */
  readonly socketPath?: string;
  readonly received: Received[];
  close(): Promise<void>;
}

const CRLF = Buffer.from("\r\n");

/**
 * curl sends a URL's bytes as typed ("张" as its UTF-8), where Node's HTTP parser refuses a
 * request target that is not ASCII. So connections come in through a plain socket server first:
 * such bytes in a connection's first request line are escaped before the HTTP server reads it,
 * and the target as it came is kept for the record of that request.
 */
class RawTargetFront {
  readonly sockets = new Set<Socket>();
  private readonly rawTargets = new WeakMap<Socket, string>();

  constructor(private readonly http: Server) {}

  listener = (socket: Socket): void => {
    this.sockets.add(socket);
    socket.on("close", () => this.sockets.delete(socket));
    let head = Buffer.alloc(0);
    const onData = (chunk: Buffer) => {
      head = Buffer.concat([head, chunk]);
      const end = head.indexOf(CRLF);
      if (end < 0) return;
      socket.off("data", onData);
      socket.pause();
      const line = head.subarray(0, end);
      if (line.some((byte) => byte >= 0x80)) {
        this.rawTargets.set(socket, line.toString("latin1").split(" ")[1] ?? "");
        let escaped = "";
        for (const byte of line)
          escaped += byte >= 0x80 ? `%${byte.toString(16).toUpperCase()}` : String.fromCharCode(byte);
        head = Buffer.concat([Buffer.from(escaped, "latin1"), head.subarray(end)]);
      }
      socket.unshift(head);
      this.http.emit("connection", socket);
      socket.resume();
    };
    socket.on("data", onData);
  };

  /** The target of the request as it came: the raw one for the first request of its connection. */
  target(req: IncomingMessage): string {
    const raw = this.rawTargets.get(req.socket);
    this.rawTargets.delete(req.socket);
    return raw ?? req.url ?? "";
  }
}

function closed(server: NetServer): Promise<void> {
  return new Promise<void>((resolve) => server.close(() => resolve()));
}

export async function startEchoServer(options: { socketPath?: string } = {}): Promise<EchoServer> {
  const received: Received[] = [];
  const http = createServer((req: IncomingMessage, res: ServerResponse) => {
    const chunks: Buffer[] = [];
    req.on("data", (chunk: Buffer) => chunks.push(chunk));
    req.on("end", () => {
      const bytes = Buffer.concat(chunks);
      const body = bytes.toString("utf8");
      const { method = "", headers, rawHeaders } = req;
      received.push({ method, url: front.target(req), headers, rawHeaders, body, bytes });
      res.writeHead(201, { "content-type": "application/json", "x-echo": "yes" });
      res.end(JSON.stringify({ method: req.method, body }));
    });
  });
  http.keepAliveTimeout = 1;
  const front = new RawTargetFront(http);
  const listeners: NetServer[] = [];
  const listen = async (listenOn: (server: NetServer, ready: () => void) => void) => {
    const server = createNetServer(front.listener);
    await new Promise<void>((resolve) => listenOn(server, resolve));
    listeners.push(server);
    return server;
  };
  const tcp = await listen((server, ready) => server.listen(0, "127.0.0.1", ready));
  const { port } = tcp.address() as AddressInfo;
  const { socketPath } = options;
  if (socketPath !== undefined) await listen((server, ready) => server.listen(socketPath, ready));
  return {
    url: `http://127.0.0.1:${port}`,
    socketPath: options.socketPath,
    received,
    close: async () => {
      http.closeAllConnections();
      for (const socket of front.sockets) socket.destroy();
      await Promise.all(listeners.map(closed));
    },
  };
}

/** A loopback port with nothing listening on it. */
export async function closedPort(): Promise<number> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  await new Promise<void>((resolve) => server.close(() => resolve()));
  return port;
}

/** For one test file: an echo server for its tests, emptied of what it received before each. */
export function withEchoServer(take: (server: EchoServer) => void): void {
  let server: EchoServer | undefined;
  beforeAll(async () => {
    server = await startEchoServer();
    take(server);
  });
  afterAll(() => server?.close());
  beforeEach(() => {
    if (server) server.received.length = 0;
  });
}
