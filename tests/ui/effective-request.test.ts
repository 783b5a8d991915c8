// @vitest-environment node
// The effective request: every part that is sent has its `{{name}}` resolved by one resolver, so
// names are reported once in reading order, dynamic values agree across parts, and a cycle sends
// nothing.

import { describe, expect, it } from "vitest";
import {
  effectiveRequest,
  SendContext,
  VariableError,
  type KeyValueRow,
  type RequestContent,
  type VariableScope,
} from "../../ui/core";

const on = (key: string, value = ""): KeyValueRow => ({ key, value, active: true });
const off = (key: string, value = ""): KeyValueRow => ({ key, value, active: false });

const scopes: VariableScope[] = [
  {
    source: "Base",
    variables: [
      { key: "host", value: "http://base.test", enabled: true },
      { key: "user", value: "ann", enabled: true },
      { key: "n", value: "5", enabled: true },
    ],
  },
  {
    source: "Staging",
    variables: [
      { key: "host", value: "https://staging.test", enabled: true },
      { key: "token", value: "tok-{{user}}", enabled: true, secret: true },
      { key: "header", value: "X-Who", enabled: true },
    ],
  },
];

const fixed = () => new SendContext({ now: () => 0, randomUUID: () => "u-1", random: () => 0.5 });

describe("every sent part is resolved", () => {
  it.each<[string, RequestContent, Partial<ReturnType<typeof effectiveRequest>["call"]>]>([
    [
      "the URL, environment over base",
      { method: "GET", url: "{{host}}/a?u={{ user }}" },
      { url: "https://staging.test/a?u=ann" },
    ],
    [
      "header names and values; switched-off rows are not sent",
      { method: "GET", url: "{{host}}", headers: [on("{{header}}", "{{user}}"), off("X-Off", "{{nope}}")] },
      { headers: { "X-Who": "ann" } },
    ],
    [
      "a bearer token through a nested variable",
      { method: "GET", url: "{{host}}", auth: { type: "bearer", token: "{{token}}" } },
      { headers: { Authorization: "Bearer tok-ann" } },
    ],
    [
      "basic auth fields",
      { method: "GET", url: "{{host}}", auth: { type: "basic", username: "{{user}}", password: "{{token}}" } },
      { headers: { Authorization: `Basic ${btoa("ann:tok-ann")}` } },
    ],
    [
      "an API key in the query",
      { method: "GET", url: "{{host}}/k", auth: { type: "apikey", key: "{{user}}", value: "{{n}}", in: "query" } },
      { url: "https://staging.test/k?ann=5" },
    ],
    [
      "a JSON body, unquoted values included",
      { method: "POST", url: "{{host}}", body_type: "json", body: '{"n": {{n}}, "t": "{{#each}}"}' },
      { body: '{"n": 5, "t": "{{#each}}"}', headers: { "Content-Type": "application/json" } },
    ],
    ["a raw body", { method: "POST", url: "{{host}}", body_type: "raw", body: "user={{user}}" }, { body: "user=ann" }],
    [
      "urlencoded form names and values",
      {
        method: "POST",
        url: "{{host}}",
        body_type: "x-www-form-urlencoded",
        formFields: [on("{{user}}", "{{n}} {{n}}")],
      },
      { body: "ann=5+5" },
    ],
    [
      "form rows kept only in the stored body text",
      { method: "POST", url: "{{host}}", body_type: "x-www-form-urlencoded", body: JSON.stringify([on("a", "{{n}}")]) },
      { body: "a=5" },
    ],
  ])("%s", (_case, content, expected) => {
    const { call, unresolved } = effectiveRequest(content, scopes, { context: fixed() });
    expect(call).toMatchObject(expected);
    expect(unresolved).toEqual([]);
  });

  it("resolves multipart field names and values", () => {
    const content: RequestContent = {
      method: "POST",
      url: "{{host}}",
      body_type: "form-data",
      formFields: [on("{{user}}", "{{token}}")],
    };
    const { call } = effectiveRequest(content, scopes, { boundary: "b0" });
    expect(call.body).toBe('--b0\r\nContent-Disposition: form-data; name="ann"\r\n\r\ntok-ann\r\n--b0--\r\n');
  });

  it("resolves the params table too, which later views show as sent; a switched-off row stays as typed", () => {
    const content: RequestContent = {
      method: "GET",
      url: "{{host}}?a={{n}}",
      params: [on("a", "{{n}}"), off("b", "{{nope}}")],
    };
    const { content: resolved, unresolved } = effectiveRequest(content, scopes);
    expect(resolved.params).toEqual([on("a", "5"), off("b", "{{nope}}")]);
    expect(unresolved).toEqual([]);
  });
});

describe("one resolver per request", () => {
  it("lists each unknown name once, in reading order, and sends it as typed", () => {
    const content: RequestContent = {
      method: "POST",
      url: "{{base}}/{{id}}",
      headers: [on("X-A", "{{token2}}"), on("X-B", "{{id}}")],
      auth: { type: "bearer", token: "{{secret}}" },
      body_type: "json",
      body: '{"id": "{{id}}", "x": "{{$nope}}"}',
    };
    const { call, unresolved } = effectiveRequest(content, scopes);
    expect(unresolved).toEqual(["base", "id", "token2", "secret", "$nope"]);
    expect(call.url).toBe("{{base}}/{{id}}");
    expect(call.body).toBe('{"id": "{{id}}", "x": "{{$nope}}"}');
  });

  it("computes each dynamic value once: the same id in the URL, a header and the body", () => {
    let ids = 0;
    const context = new SendContext({ randomUUID: () => `id-${++ids}` });
    const content: RequestContent = {
      method: "POST",
      url: "http://x.test/{{$uuid}}",
      headers: [on("X-Id", "{{$guid}}")],
      body_type: "raw",
      body: "{{$randomUUID}} {{$timestamp}} {{$timestamp}}",
    };
    const { call } = effectiveRequest(content, [], { context });
    expect(call.url).toBe("http://x.test/id-1");
    expect(call.headers["X-Id"]).toBe("id-1");
    expect(call.body).toMatch(/^id-1 (\d+) \1$/);
  });

  it("refuses a cycle with the chain, whichever part meets it", () => {
    const cyclic: VariableScope[] = [
      {
        source: "Base",
        variables: [
          { key: "a", value: "{{b}}", enabled: true },
          { key: "b", value: "x{{a}}", enabled: true },
        ],
      },
    ];
    const content: RequestContent = { method: "GET", url: "http://x.test/", auth: { type: "bearer", token: "{{a}}" } };
    expect(() => effectiveRequest(content, cyclic)).toThrow(VariableError);
    expect(() => effectiveRequest(content, cyclic)).toThrow("variable cycle: a → b → a");
  });

  it("without scopes, a request without braces is exactly what it was", () => {
    const content: RequestContent = {
      method: "PUT",
      url: "http://x.test/a",
      headers: [on("A", "1")],
      body_type: "json",
      body: "{}",
    };
    const { call, unresolved } = effectiveRequest(content, []);
    expect(call).toEqual({
      method: "PUT",
      url: "http://x.test/a",
      headers: { A: "1", "Content-Type": "application/json" },
      body: "{}",
    });
    expect(unresolved).toEqual([]);
  });
});
