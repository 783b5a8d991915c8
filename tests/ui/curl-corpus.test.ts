// @vitest-environment node
// The curl commands that public API documentation prints, each run three ways against one
// loopback echo server: by the real curl (through bash, since the commands are shell text:
// quoting, $'…', redirections), pasted into the app and sent through the real host, and copied
// back out with "Copy as cURL" and run by the real curl again, the send and the copy both with the
// command's -k, -L and --max-time over the built-in settings. All three must put the same request
// on the wire. What each sender adds of its own (User-Agent, Host, and Accept-Encoding unless the
// command sets it), the multipart boundary, and Content-Length (the body is compared) are left
// out of the comparison, and so are the characters of a URL the host escapes by the URL standard
// where curl sends them raw; the copied command must send the URL exactly as Send does.

import { execFile } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it } from "vitest";
import type { CurlImport, RequestContent, RequestRecord } from "../../ui/core";
import type { Core } from "./support/core";
import { shellWords } from "../../ui/core/requests/curl/shellWords";
import type { EchoServer, Received } from "./support/echoServer";
import { withSendingCore } from "./support/sendingCore";

interface CorpusCommand {
  id: string;
  command: string;
}

const HERE = path.dirname(fileURLToPath(import.meta.url));
const CORPUS: CorpusCommand[] = JSON.parse(
  readFileSync(path.resolve(HERE, "../../../shared/corpora/curl/commands.json"), "utf8"),
);

// Each curl gets this long; a test gets a little more for its three sends.
const CURL_SECONDS = 10;
const TEST_MS = 3 * CURL_SECONDS * 1000 + 5000;

// What a pasted command may leave out because it does not change the request on the wire, and
// why. Anything else the import leaves out fails the test.
const HARMLESS_LEFT_OUT: Array<[RegExp, string]> = [
  [/^(-s|-i|-v|--no-buffer|--compressed)$/, "how curl runs or shows the answer"],
  [/^(-o|--output) /, "where curl writes the answer"],
  [/^(-H|--header) [^:;]*$/, "a header without a colon, which curl does not send either"],
  [/^after the command: /, "what a shell runs as a command of its own"],
];

/**
 * What a command asks for that the app does not do by design, written as the import must name it:
 * a connection over a Unix socket (the host connects over TCP only, so the request goes to the
 * URL's host; the echo server listens on both, so the request is still compared), and files read
 * for the body or cookies (those requests cannot be the same, so only the naming is checked).
 */
function askedOutsideTheApp(words: readonly string[]): { socket: string[]; files: string[] } {
  const socket: string[] = [];
  const files: string[] = [];
  words.forEach((word, k) => {
    const value = words[k + 1] ?? "";
    if (word === "--unix-socket") socket.push(`${word} ${value}`);
    else if (/^(-d|--data|--data-binary|--json)$/.test(word) && value.startsWith("@")) files.push(`${word} ${value}`);
    else if (/^(-F|--form)$/.test(word) && /^[^=]+=[@<]/.test(value)) files.push(`${word} ${value}`);
    else if (/^(-T|--upload-file)$/.test(word)) files.push(`${word} ${value}`);
    else if (/^(-b|--cookie)$/.test(word) && !value.includes("=")) files.push(`${word} ${value}`);
  });
  return { socket, files };
}

const socketDir = mkdtempSync(path.join(tmpdir(), "ostrelan-curl-corpus-"));
afterAll(() => rmSync(socketDir, { recursive: true, force: true }));

let core: Core;
let server: EchoServer;
let record: RequestRecord;

withSendingCore("cURL corpus", "Pasted", (started) => ({ core, server, record } = started), {
  socketPath: path.join(socketDir, "echo.sock"),
});

function withPlaceholders(command: string): string {
  return command
    .replaceAll("ECHO_ORIGIN", server.url)
    .replaceAll("ECHO_HOST", server.url.replace(/^http:\/\//, ""))
    .replaceAll("ECHO_SOCKET", server.socketPath!);
}

/** Runs `sending` and answers the one request the server got from it. */
async function receivedFrom(sending: () => Promise<string>): Promise<Received> {
  server.received.length = 0;
  const output = await sending();
  expect(server.received.length, `exactly one request was expected; the sender said:\n${output}`).toBe(1);
  return server.received[0];
}

/** The command run by bash, with the real curl bounded in time; answers what bash printed. */
function byRealCurl(command: string): Promise<Received> {
  const env = { ...process.env };
  for (const name of ["ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy"])
    delete env[name];
  const script = `curl() { command curl --max-time ${CURL_SECONDS} "$@"; }\n${command}`;
  return receivedFrom(
    () =>
      // The exit status is not looked at: a text after the command (a stray line of the page it
      // was copied from) may fail in bash after curl has run. What the server got is what counts.
      new Promise((resolve) => {
        execFile(
          "bash",
          ["-c", script],
          { env, cwd: socketDir, timeout: (CURL_SECONDS + 2) * 1000, encoding: "utf8" },
          (error, stdout, stderr) => resolve(`${error?.message ?? ""}${stdout}${stderr}`),
        );
      }),
  );
}

// The app's built-in settings under the command's own -k, -L and --max-time, as the editor sends
// and copies a pasted command.
const sendOptionsOf = (imported: CurlImport) => core.sendOptions(core.defaultSettings, imported.settings);

async function bySend(imported: CurlImport): Promise<Received> {
  const content: RequestContent = imported.request;
  const effective = core.effectiveRequest(content, []);
  return receivedFrom(async () => {
    await core.requestController.executeRequest(
      { ...record, ...content, settings: imported.settings },
      undefined,
      effective.call,
      sendOptionsOf(imported),
    );
    return "";
  });
}

// The URL standard's percent-encode sets for the path and the query of an http URL, besides the
// C0 controls, space and all past "~", which both escape.
const PATH_ESCAPES = new Set([...'"#<>?`{}']);
const QUERY_ESCAPES = new Set([...`"#<>'`]);

/** curl's target with what the URL standard escapes escaped, and nothing else changed. */
function escapedTarget(target: string): string {
  let out = "";
  let inQuery = false;
  for (const byte of Buffer.from(target, "latin1")) {
    const c = String.fromCharCode(byte);
    const escapes = inQuery ? QUERY_ESCAPES : PATH_ESCAPES;
    if (c === "?" && !inQuery) inQuery = true;
    else if (byte <= 0x20 || byte > 0x7e || escapes.has(c)) {
      out += `%${byte.toString(16).toUpperCase().padStart(2, "0")}`;
      continue;
    }
    out += c;
  }
  return out;
}

function readableBytes(bytes: Buffer): string {
  const text = bytes.toString("utf8");
  return Buffer.from(text, "utf8").equals(bytes) ? text : `hex ${bytes.toString("hex")}`;
}

const OWN_HEADERS = new Set(["user-agent", "host", "content-length"]);

/** What the server got, without what only one sender adds or randomises. */
function onTheWire(received: Received, keepAcceptEncoding: boolean) {
  const boundary = /;\s*boundary=("?)([^";]+)\1/i.exec(String(received.headers["content-type"] ?? ""))?.[2];
  const unbounded = (text: string) => (boundary ? text.replaceAll(boundary, "BOUNDARY") : text);
  const headers: Array<[string, string]> = [];
  for (let k = 0; k < received.rawHeaders.length; k += 2) {
    const name = received.rawHeaders[k];
    const lower = name.toLowerCase();
    if (OWN_HEADERS.has(lower) || (lower === "accept-encoding" && !keepAcceptEncoding)) continue;
    headers.push([lower, `${name}: ${unbounded(received.rawHeaders[k + 1])}`]);
  }
  // Where curl puts a header among the others says nothing (it puts the one from -u near the top);
  // the order of headers of one name does, so the sort keeps it.
  headers.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  const body = boundary ? unbounded(received.bytes.toString("latin1")) : readableBytes(received.bytes);
  return { method: received.method, target: received.url, headers: headers.map(([, line]) => line), body };
}

function namesAcceptEncoding(imported: CurlImport): boolean {
  return imported.request.headers.some((row) => row.key.toLowerCase() === "accept-encoding");
}

describe("a documented curl command", () => {
  it.each(CORPUS.map((entry) => [entry.id, entry] as const))(
    "%s sends the same pasted and copied",
    async (_id, entry) => {
      const command = withPlaceholders(entry.command);
      const imported = core.parseCurl(command);
      expect(imported, "the text is read as a curl command").not.toBeNull();
      const outside = askedOutsideTheApp(shellWords(command));
      const byDesign = [...outside.socket, ...outside.files];
      expect(imported!.ignored, "what the import must name as left out").toEqual(expect.arrayContaining(byDesign));
      const leftOut = imported!.ignored.filter(
        (word) => !byDesign.includes(word) && !HARMLESS_LEFT_OUT.some(([pattern]) => pattern.test(word)),
      );
      expect(leftOut, "what the import left out that changes the request").toEqual([]);
      if (outside.files.length > 0) return;
      const keepAcceptEncoding = namesAcceptEncoding(imported!);

      const fromCurl = onTheWire(await byRealCurl(command), keepAcceptEncoding);
      const fromSend = onTheWire(await bySend(imported!), keepAcceptEncoding);
      expect(fromSend, "pasted and sent").toEqual({ ...fromCurl, target: escapedTarget(fromCurl.target) });

      const copied = core.toCurl(core.effectiveRequest(imported!.request, []).content, {
        send: sendOptionsOf(imported!),
      });
      const fromCopy = onTheWire(await byRealCurl(copied), keepAcceptEncoding);
      expect(fromCopy, `copied as:\n${copied}`).toEqual(fromSend);
    },
    TEST_MS,
  );
});
