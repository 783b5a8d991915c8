// @vitest-environment node
// What a request sends, built from what the editor shows: the URL's query and the Params rows in
// step both ways, joined headers, form bodies, the Content-Type a body type supplies, and auth.

import { describe, expect, it } from "vitest";
import {
  buildHttpRequest,
  countActiveRows,
  effectiveRequest,
  joinHeaders,
  paramsFromUrl,
  syncParamsFromUrl,
  urlWithParams,
  type KeyValueRow,
  type RequestAuth,
  type RequestContent,
} from "../../ui/core";
import { authData, authFromRow } from "../../ui/core/requests/auth";
import { formFieldsText } from "../../ui/core/requests/formFields";
import { encodeBody } from "../../ui/core/requests/httpRequest";
import { multipartBody } from "../../ui/core/requests/multipart";

const on = (key: string, value = ""): KeyValueRow => ({ key, value, active: true });
const off = (key: string, value = ""): KeyValueRow => ({ key, value, active: false });
const blank = on("");

describe("URL to params rows", () => {
  it.each([
    [
      "decodes as a form does",
      "http://x.test/p?a=1&b=two%20words&c=x+y&d=%E2%9C%93",
      [on("a", "1"), on("b", "two words"), on("c", "x y"), on("d", "✓")],
    ],
    ["no ? means no rows", "http://x.test/p", []],
    ["a bare ? means no rows", "http://x.test/p?", []],
    ["empty values and empty names", "http://x.test/?a=&b&=v", [on("a"), on("b"), on("", "v")]],
    ["repeated keys stay separate rows", "http://x.test/?tag=a&tag=b", [on("tag", "a"), on("tag", "b")]],
    ["the fragment is no part of the query", "http://x.test/?a=1#frag?b=2&c", [on("a", "1")]],
    ["a ? inside the fragment starts no query", "http://x.test/p#top?x=1", []],
    ["empty pieces are skipped", "http://x.test/?a=1&&b=2&", [on("a", "1"), on("b", "2")]],
    ["bad percent sequences are kept as text", "http://x.test/?p=100%&q=%zz", [on("p", "100%"), on("q", "%zz")]],
    ["only the first = splits", "http://x.test/?expr=a=b", [on("expr", "a=b")]],
  ])("%s", (_case, url, rows) => {
    expect(paramsFromUrl(url)).toEqual(rows);
  });

  it.each([
    [
      "rows the URL carries are replaced in order; switched-off rows stay where they are",
      [on("a", "1"), off("off", "x"), on("b", "2")],
      "http://x.test/?a=9&b=8&c=7",
      [on("a", "9"), off("off", "x"), on("b", "8"), on("c", "7")],
    ],
    ["surplus rows go", [on("a", "1"), off("off"), on("b", "2")], "http://x.test/?a=1", [on("a", "1"), off("off")]],
    ["a row not typed into yet stays", [on("a", "1"), blank], "http://x.test/?a=2", [on("a", "2"), blank]],
    ["removing the ? leaves only switched-off rows", [on("a", "1"), off("b")], "http://x.test/", [off("b")]],
  ])("editing the URL: %s", (_case, rows, url, expected) => {
    expect(syncParamsFromUrl(url, rows)).toEqual(expected);
  });
});

describe("params rows to URL", () => {
  it.each([
    [
      "encodes as a browser form: spaces as +, reserved and non-ASCII characters as %XX",
      "http://x.test/p",
      [on("q", "a b&c=d"), on("ü", "✓"), on("empty"), on("path", "/x?y#z")],
      "http://x.test/p?q=a+b%26c%3Dd&%C3%BC=%E2%9C%93&empty=&path=%2Fx%3Fy%23z",
    ],
    [
      "switched-off and blank rows are left out",
      "http://x.test/",
      [on("a", "1"), off("b", "2"), blank],
      "http://x.test/?a=1",
    ],
    [
      "the fragment and the text before ? stay",
      "https://u:p@x.test:8443/a/b?old=1#top",
      [on("n", "2")],
      "https://u:p@x.test:8443/a/b?n=2#top",
    ],
    ["no rows to send removes the ?", "http://x.test/p?a=1#f", [off("a", "1")], "http://x.test/p#f"],
    ["repeated keys in row order", "http://x.test/", [on("a", "2"), on("a", "1")], "http://x.test/?a=2&a=1"],
    [
      "pairs the user did not change keep their text as typed",
      "http://x.test/?redirect=http://y.test/a,b&n=1&raw=a%20b",
      [on("redirect", "http://y.test/a,b"), on("n", "2"), on("raw", "a b")],
      "http://x.test/?redirect=http://y.test/a,b&n=2&raw=a%20b",
    ],
  ])("%s", (_case, url, rows, expected) => {
    expect(urlWithParams(url, rows)).toBe(expected);
  });

  it.each([
    "http://x.test/search?q=ostrelan+client&page=2#results",
    "http://x.test/?a=1&a=2&b=&c",
    "http://x.test/p?list=1,2,3&email=a@b.test&x=%E2%9C%93",
  ])("a URL read into rows and written back is unchanged: %s", (url) => {
    expect(urlWithParams(url, syncParamsFromUrl(url, []))).toBe(url);
  });

  it("switching a row off and on again brings its pair back, and the other pairs keep their text", () => {
    const url = "http://x.test/?keep=a,b&q=1";
    const rows = syncParamsFromUrl(url, []);
    const withoutQ = urlWithParams(url, [rows[0], { ...rows[1], active: false }]);
    expect(withoutQ).toBe("http://x.test/?keep=a,b");
    expect(urlWithParams(withoutQ, rows)).toBe(url);
  });
});

describe("headers", () => {
  it.each([
    ["no rows", [], {}],
    ["switched-on rows in order", [on("B", "2"), on("A", "1")], { B: "2", A: "1" }],
    [
      "switched-off and nameless rows are skipped",
      [off("X", "1"), on("", "v"), on("  ", "w"), on("Y", "2")],
      { Y: "2" },
    ],
    [
      'a name repeated in any letter case is sent once, under its first spelling, values joined with ", "',
      [
        on("Accept", "text/html"),
        on("X-A", "1"),
        on("accept", "application/json"),
        off("ACCEPT", "no"),
        on("ACCEPT", "*/*"),
      ],
      { Accept: "text/html, application/json, */*", "X-A": "1" },
    ],
    [
      "blanks around names and values go; an empty value is kept",
      [on(" X-Trace ", "  a b  "), on("X-Empty")],
      { "X-Trace": "a b", "X-Empty": "" },
    ],
  ])("%s", (_case, rows, expected) => {
    expect(joinHeaders(rows)).toEqual(expected);
    expect(Object.keys(joinHeaders(rows))).toEqual(Object.keys(expected));
  });
});

it("a tab counts the switched-on rows that have a name", () => {
  expect(countActiveRows([on("A", "1"), off("B", "2"), blank, on(" ", "v"), on("C")])).toBe(2);
  expect(countActiveRows(undefined)).toBe(0);
});

describe("form bodies", () => {
  it("x-www-form-urlencoded: switched-on named rows, encoded as a browser form", () => {
    expect(
      encodeBody({
        method: "POST",
        url: "",
        body_type: "x-www-form-urlencoded",
        formFields: [on("a", "1 2"), on("k&=", "v=w"), off("skip", "me"), blank, on("ü", "é\n")],
      }),
    ).toEqual({ body: "a=1+2&k%26%3D=v%3Dw&%C3%BC=%C3%A9%0A", contentType: "application/x-www-form-urlencoded" });
  });

  it("x-www-form-urlencoded: a row that came as text is sent as that text while it still reads the same, stored or not", () => {
    const typed = (text: string, key: string, value: string): KeyValueRow => ({ ...on(key, value), typed: text });
    const rows = [
      typed("card[cvc]=123", "card[cvc]", "123"),
      typed("n=a%20b", "n", "a b"),
      typed("x=%zz", "x", "%zz"),
      // Changed in the table since it was pasted: encoded afresh.
      typed("k=v", "k", "changed"),
      typed("a[b]=1", "a[c]", "1"),
      on("typed[in]", "the table"),
    ];
    const sent = "card[cvc]=123&n=a%20b&x=%zz&k=changed&a%5Bc%5D=1&typed%5Bin%5D=the+table";
    const form = { method: "POST", url: "", body_type: "x-www-form-urlencoded" };
    expect(encodeBody({ ...form, formFields: rows }).body).toBe(sent);
    expect(encodeBody({ ...form, body: formFieldsText(rows) }).body).toBe(sent);
    // A variable in it is resolved: the row no longer reads as its text, so it is encoded.
    const scopes = [{ source: "Env", variables: [{ key: "tok", value: "a b&c", enabled: true }] }];
    const withVariable = { ...form, formFields: [typed("t={{tok}}", "t", "{{tok}}"), typed("u=[1]", "u", "[1]")] };
    expect(effectiveRequest(withVariable, scopes).call.body).toBe("t=a+b%26c&u=[1]");
  });

  it("multipart: CRLF framing, one part per field, the closing delimiter, names escaped, line breaks as CRLF", () => {
    const { body, boundary } = multipartBody(
      [
        ["title", "Zoë ✓"],
        ['say "hi"\nnow', "line 1\nline 2\r\nline 3\rend"],
        ["empty", ""],
      ],
      "XyZ",
    );
    expect(boundary).toBe("XyZ");
    expect(body).toBe(
      '--XyZ\r\nContent-Disposition: form-data; name="title"\r\n\r\nZoë ✓\r\n' +
        '--XyZ\r\nContent-Disposition: form-data; name="say %22hi%22%0D%0Anow"\r\n\r\nline 1\r\nline 2\r\nline 3\r\nend\r\n' +
        '--XyZ\r\nContent-Disposition: form-data; name="empty"\r\n\r\n\r\n' +
        "--XyZ--\r\n",
    );
  });

  it("multipart: a fresh boundary per body, never one that a value contains, read back by a real multipart parser", async () => {
    const content: RequestContent = {
      method: "POST",
      url: "",
      body_type: "form-data",
      formFields: [on("name", "Zoë"), off("skip", "x"), on("text", "two\nlines"), on("name", "again")],
    };
    const first = encodeBody(content);
    const second = encodeBody(content);
    const boundaryOf = (contentType: string | null) =>
      /^multipart\/form-data; boundary=(\S+)$/.exec(contentType ?? "")?.[1];
    expect(boundaryOf(first.contentType)).toMatch(/^----OstrelanFormBoundary[0-9A-Za-z]{24}$/);
    expect(boundaryOf(second.contentType)).not.toBe(boundaryOf(first.contentType));

    const form = await new Response(first.body, { headers: { "content-type": first.contentType! } }).formData();
    expect([...form.entries()]).toEqual([
      ["name", "Zoë"],
      ["text", "two\r\nlines"],
      ["name", "again"],
    ]);

    const clash = multipartBody([["a", "contains --AAA inside"]], "AAA");
    expect(clash.boundary).not.toBe("AAA");
    expect(clash.body.startsWith(`--${clash.boundary}\r\n`)).toBe(true);
  });

  it("a form with no field to send sends no body", () => {
    for (const body_type of ["form-data", "x-www-form-urlencoded"])
      expect(encodeBody({ method: "POST", url: "", body_type, formFields: [off("a", "1"), blank] })).toEqual({
        body: null,
        contentType: null,
      });
  });

  it("form rows kept in the body text are used when the record has no rows of its own", () => {
    const body = JSON.stringify([
      { key: "a", value: "1", active: true },
      { key: "b", value: "2", active: false },
    ]);
    expect(encodeBody({ method: "POST", url: "", body_type: "x-www-form-urlencoded", body }).body).toBe("a=1");
  });
});

describe("the call's arguments", () => {
  const base = { method: "POST", url: "http://x.test/p?a=1" };

  it("with nothing but method, URL and body text, the call is what it always was", () => {
    expect(buildHttpRequest({ ...base })).toEqual({ ...base, headers: {}, body: null });
    expect(buildHttpRequest({ ...base, body: "", body_type: "json" })).toEqual({ ...base, headers: {}, body: null });
    expect(buildHttpRequest({ ...base, body: "left over", body_type: "none" })).toEqual({
      ...base,
      headers: {},
      body: "left over",
    });
    expect(buildHttpRequest({ ...base, body: "x", body_type: null })).toEqual({ ...base, headers: {}, body: "x" });
    expect(
      buildHttpRequest({
        ...base,
        params: [on("a", "1"), off("b", "2")],
        headers: [off("X", "1")],
        auth: { type: "none" },
      }),
    ).toEqual({ ...base, headers: {}, body: null });
  });

  it.each([
    ["json", '{"a":1}', "application/json"],
    ["raw", "plain", "text/plain"],
  ])("a %s body supplies its Content-Type", (body_type, body, contentType) => {
    expect(buildHttpRequest({ ...base, body_type, body })).toEqual({
      ...base,
      headers: { "Content-Type": contentType },
      body,
    });
  });

  it.each([
    ["x-www-form-urlencoded", "application/x-www-form-urlencoded"],
    ["form-data", "multipart/form-data; boundary=B0und"],
  ])("a %s body supplies its Content-Type", (body_type, contentType) => {
    const call = buildHttpRequest({ ...base, body_type, formFields: [on("a", "1")] }, { boundary: "B0und" });
    expect(call.headers).toEqual({ "Content-Type": contentType });
  });

  it("the user's own Content-Type wins in any letter case; a switched-off one does not count", () => {
    expect(
      buildHttpRequest({
        ...base,
        body_type: "json",
        body: "{}",
        headers: [on("content-type", "application/vnd.x+json")],
      }).headers,
    ).toEqual({
      "content-type": "application/vnd.x+json",
    });
    expect(
      buildHttpRequest({ ...base, body_type: "json", body: "{}", headers: [off("Content-Type", "text/x")] }).headers,
    ).toEqual({
      "Content-Type": "application/json",
    });
  });

  it("a multipart Content-Type of the user's names the boundary the body is framed with", () => {
    const call = buildHttpRequest({
      ...base,
      headers: [on("Content-Type", 'multipart/form-data; boundary="user-b"')],
      body_type: "form-data",
      formFields: [on("a", "1")],
    });
    expect(call.headers).toEqual({ "Content-Type": 'multipart/form-data; boundary="user-b"' });
    expect(call.body).toBe('--user-b\r\nContent-Disposition: form-data; name="a"\r\n\r\n1\r\n--user-b--\r\n');
  });

  it("params rows are the URL's table: the URL is sent as it stands", () => {
    expect(buildHttpRequest({ ...base, params: [on("a", "1"), off("hidden", "1")] }).url).toBe(base.url);
  });
});

describe("auth", () => {
  const get = { method: "GET", url: "http://x.test/p?a=1#f" };
  const basicOf = (pair: string) => `Basic ${Buffer.from(pair, "utf8").toString("base64")}`;

  it.each<[string, RequestAuth, string, string, Record<string, string>]>([
    ["bearer", { type: "bearer", token: "abc.def" }, get.url, get.url, { Authorization: "Bearer abc.def" }],
    [
      "basic, as UTF-8",
      { type: "basic", username: "zoë", password: "pä:ss" },
      get.url,
      get.url,
      { Authorization: basicOf("zoë:pä:ss") },
    ],
    [
      "an API key in a header",
      { type: "apikey", key: "X-Api-Key", value: "k 1", in: "header" },
      get.url,
      get.url,
      { "X-Api-Key": "k 1" },
    ],
    [
      "an API key in the query",
      { type: "apikey", key: "api key", value: "a&b", in: "query" },
      get.url,
      "http://x.test/p?a=1&api+key=a%26b#f",
      {},
    ],
    [
      "an API key in a URL without a query",
      { type: "apikey", key: "k", value: "v", in: "query" },
      "http://x.test/p",
      "http://x.test/p?k=v",
      {},
    ],
    ["a bearer auth without a token", { type: "bearer", token: " " }, get.url, get.url, {}],
    ["a basic auth with nothing filled in", { type: "basic", username: "", password: "" }, get.url, get.url, {}],
    ["an API key without a name", { type: "apikey", key: "", value: "v", in: "header" }, get.url, get.url, {}],
    ["no auth", { type: "none" }, get.url, get.url, {}],
  ])("%s", (_case, auth, url, sentUrl, headers) => {
    expect(buildHttpRequest({ method: "GET", url, auth, headers: [] })).toEqual({
      method: "GET",
      url: sentUrl,
      headers,
      body: null,
    });
  });

  it("is never written into the user's rows, and the user's own header or parameter wins", () => {
    const headers = [on("authorization", "Token mine")];
    expect(buildHttpRequest({ ...get, headers, auth: { type: "bearer", token: "t" } }).headers).toEqual({
      authorization: "Token mine",
    });
    expect(headers).toEqual([on("authorization", "Token mine")]);
    expect(
      buildHttpRequest({
        ...get,
        headers: [on("x-api-key", "mine")],
        auth: { type: "apikey", key: "X-Api-Key", value: "k", in: "header" },
      }).headers,
    ).toEqual({ "x-api-key": "mine" });
    expect(
      buildHttpRequest({
        ...get,
        url: "http://x.test/?k=mine",
        auth: { type: "apikey", key: "k", value: "v", in: "query" },
      }).url,
    ).toBe("http://x.test/?k=mine");
  });

  it.each<RequestAuth>([
    { type: "none" },
    { type: "bearer", token: "t'\"ø" },
    { type: "basic", username: "u", password: "p" },
    { type: "apikey", key: "k", value: "v", in: "query" },
  ])("reads back what it stored: %o", (auth) => {
    expect(authFromRow(auth.type, authData(auth))).toEqual(auth);
  });

  it.each([
    ["unreadable data keeps the type with empty fields", "bearer", "{oops", { type: "bearer", token: "" }],
    ["missing data", "basic", null, { type: "basic", username: "", password: "" }],
    [
      "a placement other than query means a header",
      "apikey",
      '{"key":"k","value":1,"in":"cookie"}',
      { type: "apikey", key: "k", value: "", in: "header" },
    ],
    ["an unknown type", "digest", "{}", { type: "none" }],
  ])("reading a stored row: %s", (_case, type, data, auth) => {
    expect(authFromRow(type, data)).toEqual(auth);
  });
});
