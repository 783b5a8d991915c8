// @vitest-environment node
// cURL against the real thing: a pasted command, read and sent through the real host, reaches a
// loopback server just as the real curl's request does; and "Copy as cURL", run by a real shell
// and curl, sends what Send sends. Only what curl adds of its own (User-Agent) and the multipart
// boundary (random on both sides) may differ.

import { execFile } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { describe, expect, it } from "vitest";
import type { KeyValueRow, RequestContent, RequestRecord } from "../../ui/core";
import type { Core } from "./support/core";
import type { EchoServer, Received } from "./support/echoServer";
import { withSendingCore } from "./support/sendingCore";

const on = (key: string, value = ""): KeyValueRow => ({ key, value, active: true });
const run = promisify(execFile);

let core: Core;
let server: EchoServer;
let record: RequestRecord;

withSendingCore("cURL", "Pasted", (started) => ({ core, server, record } = started));

/** What the server got, without what only one of the two senders adds or randomises. */
async function comparable(received: Received) {
  const headers: Record<string, unknown> = { ...received.headers };
  delete headers["user-agent"];
  let body: unknown = received.body;
  const contentType = String(headers["content-type"] ?? "");
  if (contentType.startsWith("multipart/form-data")) {
    body = [...(await new Response(received.body, { headers: { "content-type": contentType } }).formData()).entries()];
    headers["content-type"] = "multipart/form-data";
    delete headers["content-length"];
  }
  return { method: received.method, url: received.url, headers, body };
}

async function receivedFrom(sending: () => Promise<unknown>): Promise<Received> {
  server.received.length = 0;
  await sending();
  expect(server.received).toHaveLength(1);
  return server.received[0];
}

async function byRealCurl(command: string): Promise<Received> {
  const env = { ...process.env };
  for (const name of ["ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy"])
    delete env[name];
  return receivedFrom(() => run("bash", ["-c", `${command} -s -o /dev/null`], { env }));
}

async function byHost(content: RequestContent): Promise<Received> {
  return receivedFrom(() => core.requestController.executeRequest({ ...record, ...content }));
}

describe("a pasted command", () => {
  it.each([
    [
      "a GET with headers",
      (u: string) => `curl '${u}/a?b=1&c=two%20words' -H 'X-Trace: t-1' -H 'Accept: application/json'`,
    ],
    [
      "JSON with a bearer token",
      (u: string) =>
        `curl -X PUT ${u}/items/7 \\\n  -H "Authorization: Bearer tok.en" \\\n  -H 'Content-Type: application/json' \\\n  --data-raw '{"name":"it'\\''s"}'`,
    ],
    ["form pairs with basic auth", (u: string) => `curl -u 'zoë:p:w' -d 'a=1' --data-urlencode 'b=x y&z' ${u}/form`],
    ["--json", (u: string) => `curl --json '{"a":[1,2]}' ${u}/json`],
    ["multipart text fields", (u: string) => `curl -F 'name=Zoë' -F 'note=hello' ${u}/upload`],
    ["-G with data", (u: string) => `curl -G -d q=1 --data-urlencode 'n=a b' ${u}/search`],
    ["JSON sent with -d and no type", (u: string) => `curl -d '{"a":1}' ${u}/typeless`],
  ])("%s is sent as curl sends it", async (_case, commandFor) => {
    const command = commandFor(server.url);
    const imported = core.parseCurl(command);
    expect(imported?.ignored).toEqual([]);
    const fromCurl = await comparable(await byRealCurl(command));
    const fromHost = await comparable(await byHost(imported!.request));
    expect(fromHost).toEqual(fromCurl);
  });
});

describe("Copy as cURL", () => {
  const nasty = `it's "quoted" $HOME \`id\` \\ back\nslash ✓ 🚀`;
  it.each<[string, Omit<RequestContent, "url">, string]>([
    [
      "a GET with headers and a query",
      { method: "GET", headers: [on("X-A", nasty.replace("\n", " ")), on("x-a", "2"), on("X-Empty")] },
      "/a?b=1",
    ],
    [
      "JSON with bearer auth",
      {
        method: "POST",
        body_type: "json",
        body: JSON.stringify({ text: nasty }),
        auth: { type: "bearer", token: "t" },
      },
      "/",
    ],
    [
      "raw PATCH with basic auth",
      { method: "PATCH", body_type: "raw", body: nasty, auth: { type: "basic", username: "zoë", password: "p'w" } },
      "/",
    ],
    ["a body kept beside the type none", { method: "POST", body_type: "none", body: "left over" }, "/"],
    [
      "a urlencoded form",
      { method: "POST", body_type: "x-www-form-urlencoded", formFields: [on("a b", "c&d"), on("e", nasty)] },
      "/",
    ],
    [
      "a multipart form",
      { method: "PUT", body_type: "form-data", formFields: [on("name", "Zoë's"), on("n", "1")] },
      "/",
    ],
    [
      "a multipart form of fields curl cannot write",
      { method: "POST", body_type: "form-data", formFields: [on("a=b", "x"), on("m", "two\nlines")] },
      "/",
    ],
    [
      "an API key in the query, DELETE",
      { method: "DELETE", auth: { type: "apikey", key: "key", value: "a b", in: "query" } },
      "/x?y=1",
    ],
    ["HEAD", { method: "HEAD" }, "/head"],
  ])("%s sends what Send sends", async (_case, content, path) => {
    const sent = { ...content, url: `${server.url}${path}` };
    const fromHost = await comparable(await byHost(sent));
    const fromCurl = await comparable(await byRealCurl(core.toCurl(sent)));
    expect(fromCurl).toEqual(fromHost);
  });

  it("a file body sends the file's bytes, as curl sends them, with the type its name gives", async () => {
    const folder = await mkdtemp(join(tmpdir(), "ostrelan-file-body-"));
    try {
      const file = join(folder, "it's a picture.png");
      const bytes = Buffer.from(Array.from({ length: 70_000 }, (_, i) => (i * 7919) % 256));
      await writeFile(file, bytes);
      for (const headers of [[], [on("Content-Type", "application/x-mine")]]) {
        const sent = { method: "PUT", body_type: "file", body: file, headers, url: `${server.url}/up` };
        const host = await byHost(sent);
        const curl = await byRealCurl(core.toCurl(sent));
        expect(host.bytes).toEqual(bytes);
        expect(curl.bytes).toEqual(bytes);
        expect(host.headers["content-type"]).toBe(headers.length ? "application/x-mine" : "image/png");
        expect(await comparable(curl)).toEqual(await comparable(host));
      }
      // No file chosen: the request goes without a body.
      const none = await byHost({ method: "POST", body_type: "file", body: "", url: `${server.url}/up` });
      expect(none.bytes.length).toBe(0);
      expect(none.headers["content-type"]).toBeUndefined();
    } finally {
      await rm(folder, { recursive: true, force: true });
    }
  });
});

describe("Copy as cURL of a request with variables", () => {
  // The base URL, a token that uses another variable, a header name, a form field and a dynamic
  // value, all resolved; an unknown name left as typed on both sides.
  const scopes = (base: string) => [
    { source: "Base", variables: [{ key: "base", value: base, enabled: true }] },
    {
      source: "Staging",
      variables: [
        { key: "id", value: "7", enabled: true },
        { key: "user", value: "zoë", enabled: true },
        { key: "token", value: "t-{{user}}", enabled: true, secret: true },
        { key: "trace", value: "X-Trace", enabled: true },
      ],
    },
  ];
  it.each<[string, RequestContent, string]>([
    [
      "JSON with a bearer token",
      {
        method: "POST",
        // curl sends a URL's bytes as they stand, so it stays ASCII here; the host would
        // percent-encode a "ë".
        url: "{{base}}/items/{{ id }}?unknown={{nope}}",
        headers: [on("{{trace}}", "{{$uuid}}"), on("X-Same", "{{$uuid}}")],
        auth: { type: "bearer", token: "{{token}}" },
        body_type: "json",
        body: '{"user": "{{user}}", "n": {{$randomInt}}, "left": "{{#each}}"}',
      },
      "/items/7?unknown=",
    ],
    [
      "a urlencoded form with basic auth",
      {
        method: "PUT",
        url: "{{base}}/form",
        auth: { type: "basic", username: "{{user}}", password: "{{token}}" },
        body_type: "x-www-form-urlencoded",
        formFields: [on("{{user}}", "{{token}}"), on("plain", "{{nope}}")],
      },
      "/form",
    ],
  ])("%s sends what Send sends", async (_case, content, path) => {
    const context = new core.SendContext();
    const effective = core.effectiveRequest(content, scopes(server.url), { context });
    expect(effective.unresolved).toEqual(["nope"]);
    const fromHost = await comparable(
      await receivedFrom(() =>
        core.requestController.executeRequest({ ...record, ...content }, undefined, effective.call),
      ),
    );
    expect(fromHost.url.startsWith(path)).toBe(true);
    // Node reads header bytes as Latin-1: the UTF-8 of "zoë" arrives as "zoÃ«".
    expect(fromHost.headers.authorization).toMatch(/^(Bearer t-zoÃ«|Basic .+)$/);
    const fromCurl = await comparable(await byRealCurl(core.toCurl(effective.content)));
    expect(fromCurl).toEqual(fromHost);
  });
});
