// Loopback servers for the make_http_request tests and benchmarks.
//
// Usage: node test_server.mjs <scratch dir>
// Prints one JSON line with the ports and the CA file, then serves until its standard input
// closes or ten minutes have passed, whichever comes first.
//
//   plain      raw HTTP/1.1 over TCP (one request per connection), so every byte of a response,
//              however malformed, is under the test's control; /echo answers the request as received
//   h2         HTTPS offering h2 and http/1.1 (ALPN), certificate for 127.0.0.1 and localhost
//   h1tls      HTTPS with http/1.1 only, same certificate
//   wrongHost  HTTPS whose certificate names only wrong.example
//   expired    HTTPS whose certificate expired in 2020
//   selfSigned HTTPS whose certificate for 127.0.0.1 signs itself (no CA vouches for it)
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import http2 from "node:http2";
import https from "node:https";
import net from "node:net";
import path from "node:path";
import zlib from "node:zlib";

const dir = process.argv[2];
if (!dir) {
  console.error("usage: node test_server.mjs <scratch dir>");
  process.exit(2);
}

// ---- certificates, made with the openssl command line ----------------------------------------
function openssl(...args) {
  execFileSync("openssl", args, { cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
}

function makeCertificates() {
  const ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"];
  openssl("req", "-x509", ...ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Ostrelan Test CA");
  fs.writeFileSync(path.join(dir, "index.txt"), "");
  fs.writeFileSync(path.join(dir, "serial"), "01\n");
  fs.writeFileSync(
    path.join(dir, "ca.cnf"),
    [
      "[ca]",
      "default_ca = test_ca",
      "[test_ca]",
      "database = index.txt",
      "new_certs_dir = .",
      "serial = serial",
      "default_md = sha256",
      "policy = policy_any",
      "unique_subject = no",
      "[policy_any]",
      "commonName = supplied",
      "[good]",
      "subjectAltName = IP:127.0.0.1,DNS:localhost",
      "basicConstraints = CA:FALSE",
      "extendedKeyUsage = serverAuth",
      "[wrong]",
      "subjectAltName = DNS:wrong.example",
      "basicConstraints = CA:FALSE",
      "extendedKeyUsage = serverAuth",
      "",
    ].join("\n"),
  );
  const leaf = (name, section, dates) => {
    openssl("req", ...ec, "-keyout", `${name}.key`, "-out", `${name}.csr`, "-subj", `/CN=${name}`);
    openssl(
      "ca",
      "-batch",
      "-config",
      "ca.cnf",
      "-cert",
      "ca.pem",
      "-keyfile",
      "ca.key",
      "-in",
      `${name}.csr`,
      "-out",
      `${name}.pem`,
      "-extensions",
      section,
      "-notext",
      ...dates,
    );
    return {
      key: fs.readFileSync(path.join(dir, `${name}.key`)),
      cert: fs.readFileSync(path.join(dir, `${name}.pem`)),
    };
  };
  openssl(
    "req",
    "-x509",
    ...ec,
    "-keyout",
    "self.key",
    "-out",
    "self.pem",
    "-days",
    "2",
    "-subj",
    "/CN=127.0.0.1",
    "-addext",
    "subjectAltName=IP:127.0.0.1",
  );
  return {
    self: { key: fs.readFileSync(path.join(dir, "self.key")), cert: fs.readFileSync(path.join(dir, "self.pem")) },
    good: leaf("good", "good", ["-days", "2"]),
    wrong: leaf("wrong", "wrong", ["-days", "2"]),
    expired: leaf("expired", "good", ["-startdate", "20200101000000Z", "-enddate", "20200102000000Z"]),
  };
}

// ---- the raw HTTP/1.1 server --------------------------------------------------------------------
const seen = new Map(); // id query parameter -> number of requests that carried it
const lastEcho = new Map(); // id query parameter -> the last /echo record with that id
const hung = new Set(); // sockets of /hang, never answered
const sized = new Map(); // body length -> body of /size; "length/byte" -> body of /fill
const filled = new Set(); // id query parameters of /fill responses the client has taken whole
const endlessSent = new Map(); // id query parameter -> body bytes /endless handed to its socket

function reply(socket, req, status, reason, headers, body = Buffer.alloc(0), opts = {}) {
  const lines = [`HTTP/1.1 ${status} ${reason}`];
  for (const [n, v] of headers) lines.push(`${n}: ${v}`);
  if (!opts.noLength && status !== 204 && status !== 304) lines.push(`Content-Length: ${body.length}`);
  lines.push("Connection: close", "", "");
  socket.write(Buffer.from(lines.join("\r\n"), "latin1"));
  if (req.method !== "HEAD" && status !== 204 && status !== 304) socket.write(body);
  socket.end();
}

function route(socket, req) {
  const u = new URL(req.target, "http://placeholder");
  const q = u.searchParams;
  if (q.has("id") && u.pathname !== "/seen" && u.pathname !== "/last")
    seen.set(q.get("id"), (seen.get(q.get("id")) || 0) + 1);
  const text = (s) => Buffer.from(s, "utf8");
  const parts = u.pathname.split("/").filter(Boolean);

  switch (parts[0]) {
    case "echo": {
      const record = {
        method: req.method,
        target: req.target,
        version: req.version,
        headers: req.headers,
        body: req.body.toString("utf8"),
        body_length: req.body.length,
        body_sha256: createHash("sha256").update(req.body).digest("hex"),
      };
      if (q.has("id")) lastEcho.set(q.get("id"), record);
      return reply(socket, req, 200, "OK", [["Content-Type", "application/json"]], text(JSON.stringify(record)));
    }
    case "last": // what /echo?id= last received, also when its answer had no body (HEAD)
      return reply(
        socket,
        req,
        200,
        "OK",
        [["Content-Type", "application/json"]],
        text(JSON.stringify(lastEcho.get(q.get("id")) || null)),
      );
    case "seen":
      return reply(socket, req, 200, "OK", [], text(String(seen.get(q.get("id")) || 0)));
    case "status": {
      const code = Number(parts[1]);
      return reply(
        socket,
        req,
        code,
        "Whatever The Server Says",
        [["Content-Type", "text/plain"]],
        text(`status ${code}`),
      );
    }
    case "redirect": {
      // /redirect/N: N more redirects, then 200
      const left = Number(parts[1]);
      if (left <= 0) return reply(socket, req, 200, "OK", [["X-Final", "yes"]], text("done"));
      return reply(socket, req, 302, "Found", [["Location", `/redirect/${left - 1}${u.search}`]], text("moved"));
    }
    case "loop":
      return reply(socket, req, 302, "Found", [["Location", "/loop"]]);
    case "to": // /to?code=303&location=...
      return reply(socket, req, Number(q.get("code")), "Redirect", [["Location", q.get("location")]], text("go"));
    case "cookies":
      return reply(
        socket,
        req,
        200,
        "OK",
        [
          ["Set-Cookie", "a=1"],
          ["Set-Cookie", "b=2"],
          ["X-Case", "kept"],
        ],
        text("ok"),
      );
    case "nonascii": // the value's UTF-8 bytes go out as they are
      return reply(
        socket,
        req,
        200,
        "OK",
        [
          ["Content-Disposition", Buffer.from('attachment; filename="naïve.txt"', "utf8").toString("latin1")],
          ["X-Tab", "a\tb"],
        ],
        text("ok"),
      );
    case "bytes": {
      // /bytes?hex=..&type=..: the body bytes with that Content-Type
      const headers = q.has("type") ? [["Content-Type", q.get("type")]] : [];
      return reply(socket, req, 200, "OK", headers, Buffer.from(q.get("hex") || "", "hex"));
    }
    case "gzip":
      return reply(
        socket,
        req,
        200,
        "OK",
        [
          ["Content-Type", "text/plain"],
          ["Content-Encoding", "gzip"],
        ],
        zlib.gzipSync(text("hello gzip")),
      );
    case "size": {
      // /size/N: N bytes of 'a', made once per size so benchmarks time the transfer
      const n = Number(parts[1]);
      if (!sized.has(n)) sized.set(n, Buffer.alloc(n, "a"));
      return reply(socket, req, 200, "OK", [["Content-Type", "text/plain"]], sized.get(n));
    }
    case "fill": {
      // /fill/N?byte=hh&type=..&id=..: N copies of one byte; /fill-done?id= says when it was all taken
      const n = Number(parts[1]);
      const key = `${n}/${q.get("byte")}`;
      if (!sized.has(key)) sized.set(key, Buffer.alloc(n, Number.parseInt(q.get("byte") || "61", 16)));
      if (q.has("id")) socket.once("close", () => filled.add(q.get("id")));
      return reply(socket, req, 200, "OK", q.has("type") ? [["Content-Type", q.get("type")]] : [], sized.get(key));
    }
    case "fill-done":
      return reply(socket, req, 200, "OK", [], text(filled.has(q.get("id")) ? "yes" : "no"));
    case "slow": {
      // head now, body after ?ms=
      socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\nConnection: close\r\n\r\n");
      setTimeout(() => socket.end("late"), Number(q.get("ms") || 2000));
      return;
    }
    case "hang":
      hung.add(socket);
      socket.on("close", () => hung.delete(socket));
      return;
    case "endless": {
      // a chunked body that never ends, 1 MiB chunks as fast as the client reads
      const id = q.get("id");
      const chunk = Buffer.alloc(1 << 20, "a");
      const frame = Buffer.concat([Buffer.from(`${chunk.length.toString(16)}\r\n`), chunk, Buffer.from("\r\n")]);
      socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n");
      endlessSent.set(id, 0);
      const pump = () => {
        while (!socket.destroyed && socket.writable) {
          endlessSent.set(id, endlessSent.get(id) + chunk.length);
          if (!socket.write(frame)) return socket.once("drain", pump);
        }
      };
      return pump();
    }
    case "endless-sent": // body bytes /endless?id= handed to its socket before the client left
      return reply(socket, req, 200, "OK", [], text(String(endlessSent.get(q.get("id")) ?? -1)));
    case "announce": // a head announcing ?length= body bytes, then three of them and silence
      socket.write(`HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: ${q.get("length")}\r\n\r\nabc`);
      hung.add(socket);
      socket.on("close", () => hung.delete(socket));
      return;
    case "interim": // an informational head before the real one
      socket.write("HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n");
      return reply(socket, req, 200, "OK", [["X-Final", "yes"]], text("after hints"));
    case "folded":
      socket.end("HTTP/1.1 200 OK\r\nX-Folded: first\r\n  second\r\nContent-Length: 2\r\n\r\nok");
      return;
    case "truncated": // promises 100 bytes, sends 10
      socket.end("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
      return;
    case "badchunk":
      socket.end("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nnope\r\n0\r\n\r\n");
      return;
    case "close": // closes without any answer
      socket.destroy();
      return;
    case "garbage":
      socket.end("this is not HTTP at all\r\n\r\n");
      return;
    case "badstatus":
      socket.end("HTTP/1.1 2x0 Odd\r\nContent-Length: 0\r\n\r\n");
      return;
    default:
      return reply(socket, req, 404, "Not Found", [], text("no such route"));
  }
}

// Reads one request (head plus Content-Length body) from the socket.
function serveRaw(socket) {
  let buffer = Buffer.alloc(0);
  let head = null;
  socket.on("error", () => {});
  socket.on("data", (chunk) => {
    buffer = Buffer.concat([buffer, chunk]);
    if (!head) {
      const end = buffer.indexOf("\r\n\r\n");
      if (end < 0) return;
      const lines = buffer.subarray(0, end).toString("latin1").split("\r\n");
      const [method, target, version] = lines[0].split(" ");
      const headers = lines.slice(1).map((l) => {
        const i = l.indexOf(":");
        return [l.slice(0, i), l.slice(i + 1).trim()];
      });
      const lengthHeader = headers.find(([n]) => n.toLowerCase() === "content-length");
      head = { method, target, version, headers, length: lengthHeader ? Number(lengthHeader[1]) : 0 };
      buffer = buffer.subarray(end + 4);
    }
    if (head && buffer.length >= head.length && !head.done) {
      head.done = true;
      route(socket, { ...head, body: buffer.subarray(0, head.length) });
    }
  });
}

// ---- TLS servers ---------------------------------------------------------------------------------
function tlsHandler(req, res) {
  const chunks = [];
  req.on("data", (c) => chunks.push(c));
  req.on("end", () => {
    const body = JSON.stringify({
      version: req.httpVersion,
      method: req.method,
      path: req.url,
      alpn: req.socket.alpnProtocol || null,
      body_length: Buffer.concat(chunks).length,
      body_sha256: createHash("sha256").update(Buffer.concat(chunks)).digest("hex"),
    });
    res.writeHead(200, { "Content-Type": "application/json", "X-Served-By": "tls" });
    res.end(body);
  });
}

function listen(server) {
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server.address().port)));
}

const certs = makeCertificates();
const ports = {
  plain: await listen(net.createServer(serveRaw)),
  h2: await listen(http2.createSecureServer({ ...certs.good, allowHTTP1: true }, tlsHandler)),
  h1tls: await listen(https.createServer(certs.good, tlsHandler)),
  wrongHost: await listen(https.createServer(certs.wrong, tlsHandler)),
  expired: await listen(https.createServer(certs.expired, tlsHandler)),
  selfSigned: await listen(https.createServer(certs.self, tlsHandler)),
};
process.stdout.write(JSON.stringify({ ...ports, ca: path.join(dir, "ca.pem") }) + "\n");

// Stop by ourselves: when the parent closes our input, or after ten minutes at most.
process.stdin.on("end", () => process.exit(0));
process.stdin.on("error", () => process.exit(0));
process.stdin.resume();
setTimeout(() => process.exit(0), 10 * 60 * 1000);
