// @vitest-environment node
// What reaches a loopback server when the request controller sends a request with headers,
// params, auth and each body type through the real host.

import { expect, it } from "vitest";
import type { KeyValueRow, RequestRecord } from "../../ui/core";
import type { Core } from "./support/core";
import type { EchoServer, Received } from "./support/echoServer";
import { withSendingCore } from "./support/sendingCore";

const on = (key: string, value = ""): KeyValueRow => ({ key, value, active: true });
const off = (key: string, value = ""): KeyValueRow => ({ key, value, active: false });

let core: Core;
let server: EchoServer;
let record: RequestRecord;

withSendingCore("Sending", "Sent", (started) => ({ core, server, record } = started));

async function send(changes: Partial<RequestRecord>): Promise<Received> {
  server.received.length = 0;
  await core.requestController.executeRequest({ ...record, ...changes, url: `${server.url}${changes.url ?? "/"}` });
  expect(server.received).toHaveLength(1);
  return server.received[0];
}

const basic = (pair: string) => `Basic ${Buffer.from(pair, "utf8").toString("base64")}`;

it.each<[string, Partial<RequestRecord>, Partial<Received>, Record<string, string | undefined>]>([
  [
    "a JSON body with headers, a repeated one joined, and bearer auth",
    {
      method: "POST",
      url: "/items?page=2",
      params: [on("page", "2"), off("debug", "1")],
      headers: [on("X-Trace", "t-1"), on("X-Tag", "a"), off("X-Off", "no"), on("x-tag", "b")],
      auth: { type: "bearer", token: "tok.en" },
      body_type: "json",
      body: '{"a":1}',
    },
    { method: "POST", url: "/items?page=2", body: '{"a":1}' },
    {
      "content-type": "application/json",
      "x-trace": "t-1",
      "x-tag": "a, b",
      "x-off": undefined,
      authorization: "Bearer tok.en",
    },
  ],
  [
    "a urlencoded form with basic auth",
    {
      method: "PUT",
      auth: { type: "basic", username: "zoë", password: "p:w" },
      body_type: "x-www-form-urlencoded",
      formFields: [on("a", "1"), on("b", "x y&z"), off("c", "3")],
    },
    { method: "PUT", url: "/", body: "a=1&b=x+y%26z" },
    { "content-type": "application/x-www-form-urlencoded", authorization: basic("zoë:p:w") },
  ],
  [
    "a raw body, and an API key in the query",
    {
      method: "POST",
      url: "/q?x=1",
      auth: { type: "apikey", key: "api_key", value: "k 1", in: "query" },
      body_type: "raw",
      body: "plain ✓",
    },
    { method: "POST", url: "/q?x=1&api_key=k+1", body: "plain ✓" },
    { "content-type": "text/plain", authorization: undefined },
  ],
  [
    "the user's own Content-Type and an API key header",
    {
      method: "PATCH",
      headers: [on("content-type", "application/merge-patch+json")],
      auth: { type: "apikey", key: "X-Key", value: "s3cret", in: "header" },
      body_type: "json",
      body: "{}",
    },
    { method: "PATCH", url: "/", body: "{}" },
    { "content-type": "application/merge-patch+json", "x-key": "s3cret" },
  ],
  [
    "nothing but a body kept beside the type none",
    { method: "POST", body_type: "none", body: "left over" },
    { method: "POST", url: "/", body: "left over" },
    { "content-type": undefined, authorization: undefined },
  ],
])("%s", async (_case, changes, arrived, headers) => {
  const received = await send(changes);
  expect(received).toMatchObject(arrived);
  for (const [name, value] of Object.entries(headers)) expect([name, received.headers[name]]).toEqual([name, value]);
});

it("a multipart form arrives as fields under the boundary its Content-Type names", async () => {
  const received = await send({
    method: "POST",
    body_type: "form-data",
    formFields: [on("name", "Zoë"), off("draft", "yes"), on("note", "two\nlines")],
  });
  const contentType = received.headers["content-type"] ?? "";
  expect(contentType).toMatch(/^multipart\/form-data; boundary=----OstrelanFormBoundary\w{24}$/);
  const form = await new Response(received.body, { headers: { "content-type": contentType } }).formData();
  expect([...form.entries()]).toEqual([
    ["name", "Zoë"],
    ["note", "two\r\nlines"],
  ]);
});

it("the store keeps the parts that were sent beside the response", async () => {
  const headers = [on("X-A", "1")];
  await send({ method: "GET", headers, auth: { type: "bearer", token: "t" } });
  const stored = core.requestStore.getSnapshot().requestsByProject[record.project_id].find((r) => r.id === record.id);
  expect(stored).toMatchObject({ headers, auth: { type: "bearer", token: "t" }, response: { status: 201 } });
});
