// A loopback HTTP server that answers each path with bytes and headers the test sets (repeated
// headers in their order), or trickles a body: its first part at once, the rest when the test
// says, so a test can look at a send while its body is arriving.

import { createServer, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { deflateSync, crc32 } from "node:zlib";

export interface Answer {
  status?: number;
  /** Sent in this order, repeats and all. */
  headers: ReadonlyArray<readonly [string, string]>;
  body: Buffer;
}

export interface Trickle {
  /** Sends the rest of the body and ends the response. */
  finish(): void;
}

export interface BytesServer {
  readonly url: string;
  answer(path: string, answer: Answer): void;
  /** Answers `path` with `first` at once and `rest` on finish(); resolves once `first` has gone out. */
  trickle(
    path: string,
    headers: ReadonlyArray<readonly [string, string]>,
    first: Buffer,
    rest: Buffer,
  ): Promise<Trickle>;
  close(): Promise<void>;
}

export async function startBytesServer(): Promise<BytesServer> {
  const answers = new Map<string, (res: ServerResponse) => void>();
  const server = createServer((req, res) => {
    req.resume();
    req.on("end", () => {
      const handle = answers.get(req.url ?? "");
      if (handle) handle(res);
      else res.writeHead(404).end();
    });
  });
  server.keepAliveTimeout = 1;
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    answer(path, { status = 200, headers, body }) {
      answers.set(path, (res) => {
        res.writeHead(status, [...headers.flat(), "Content-Length", String(body.length)]);
        res.end(body);
      });
    },
    trickle(path, headers, first, rest) {
      return new Promise((resolve) => {
        answers.set(path, (res) => {
          res.writeHead(200, headers.flat());
          res.write(first, () => resolve({ finish: () => res.end(rest) }));
        });
      });
    },
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

function chunk(type: string, data: Buffer): Buffer {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

/** A real grey PNG of the given size. */
export function pngOf(width: number, height: number): Buffer {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 0; // greyscale
  const rows = Buffer.alloc((width + 1) * height, 0x80);
  for (let row = 0; row < height; row += 1) rows[row * (width + 1)] = 0; // filter: none
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}
