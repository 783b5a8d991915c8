// @vitest-environment node
// HAR captures and files of curl commands: one request per entry or command, in order, with
// what a browser session or curl's own running adds left out and reported.

import { describe, expect, it } from "vitest";
import { importOne, onlyProject } from "./support/transfer";

const on = (key: string, value: string) => ({ key, value, active: true });

const entry = (request: object) => ({
  startedDateTime: "2026-01-01T00:00:00Z",
  time: 1,
  request,
  response: { status: 200, content: { text: "x".repeat(100) } },
});
const har = (entries: object[]) => ({
  log: { version: "1.2", creator: { name: "browser" }, pages: [{ title: "Shop" }], entries },
});

describe("a HAR capture", () => {
  const result = importOne(
    "shop.har",
    har([
      entry({
        method: "GET",
        url: "https://shop.test/items?page=2&q=red%20shoes",
        httpVersion: "",
        headers: [
          { name: ":authority", value: "shop.test" },
          { name: ":path", value: "/items?page=2" },
          { name: "accept", value: "application/json" },
          { name: "cookie", value: "sid=SECRET" },
        ],
        cookies: [{ name: "sid", value: "SECRET" }],
        queryString: [],
      }),
      entry({
        method: "post",
        url: "https://shop.test/orders",
        httpVersion: "h3",
        headers: [
          { name: "Content-Type", value: "application/json" },
          { name: "Content-Length", value: "9" },
        ],
        postData: { mimeType: "application/json; charset=utf-8", text: '{"qty":1}' },
      }),
      entry({
        method: "POST",
        url: "https://shop.test/login",
        postData: { mimeType: "application/x-www-form-urlencoded", text: "user=me&pw=a%26b" },
      }),
      entry({
        method: "POST",
        url: "https://shop.test/avatar",
        postData: {
          mimeType: "multipart/form-data; boundary=x",
          params: [
            { name: "caption", value: "me" },
            { name: "file", fileName: "me.png" },
          ],
        },
      }),
      entry({ method: "PUT", url: "https://shop.test/note", postData: { mimeType: "text/plain", text: "hello" } }),
    ]),
  );
  const doc = onlyProject(result);

  it("is one request per entry, in order, named by method and path", () => {
    expect(result.format).toBe("HAR 1.2");
    expect(doc.name).toBe("Shop");
    expect(doc.items.map((item) => item.name)).toEqual([
      "GET /items",
      "POST /orders",
      "POST /login",
      "POST /avatar",
      "PUT /note",
    ]);
  });

  it.each<[number, object]>([
    [
      0,
      {
        url: "https://shop.test/items?page=2&q=red%20shoes",
        params: [on("page", "2"), on("q", "red shoes")],
        headers: [on("accept", "application/json")],
        auth: { type: "none" },
      },
    ],
    [1, { method: "POST", headers: [on("Content-Type", "application/json")], body_type: "json", body: '{"qty":1}' }],
    [2, { body_type: "x-www-form-urlencoded", body: "", formFields: [on("user", "me"), on("pw", "a&b")] }],
    [3, { body_type: "form-data", formFields: [on("caption", "me")] }],
    [4, { body_type: "raw", body: "hello" }],
  ])("entry %i keeps what it sent", (index, expected) => {
    expect(doc.items[index]).toMatchObject(expected);
  });

  it("reports pseudo-headers, cookies and file fields, and keeps no cookie", () => {
    expect(result.notBrought).toEqual([
      { what: "HTTP/2 and HTTP/3 pseudo-headers (:authority, :path, …)", count: 2, examples: ["GET /items"] },
      { what: "cookies", count: 1, examples: ["GET /items"] },
      { what: "form-data file fields", count: 1, examples: ["POST /avatar"] },
    ]);
    expect(JSON.stringify(doc)).not.toContain("SECRET");
  });
});

describe("a file of curl commands", () => {
  const text = [
    "# Shop API calls",
    "curl https://shop.test/items?page=1 -H 'Accept: application/json'",
    "",
    "$ curl -X POST https://shop.test/orders \\",
    "  -H 'Content-Type: application/json' \\",
    "  --compressed \\",
    `  -d '{`,
    `  "qty": 1`,
    `}'`,
    "curl -u me:pw -F caption=me -F file=@me.png https://shop.test/avatar",
    "curl --data-urlencode 'q=red shoes' -o out.txt https://shop.test/search",
  ].join("\n");
  const result = importOne("calls.sh", text);
  const doc = onlyProject(result);

  it("is one request per command, read as a pasted command is", () => {
    expect(result.format).toBe("cURL commands");
    expect(doc.name).toBe("calls");
    expect(doc.items).toMatchObject([
      {
        name: "GET /items",
        url: "https://shop.test/items?page=1",
        params: [on("page", "1")],
        headers: [on("Accept", "application/json")],
      },
      { name: "POST /orders", method: "POST", body_type: "json", body: '{\n  "qty": 1\n}' },
      {
        name: "POST /avatar",
        auth: { type: "basic", username: "me", password: "pw" },
        body_type: "form-data",
        formFields: [on("caption", "me")],
      },
      { name: "POST /search", body_type: "x-www-form-urlencoded", formFields: [on("q", "red shoes")] },
    ]);
  });

  it("reports the options curl reads files or runs by", () => {
    expect(result.notBrought).toEqual([
      {
        what: "curl options that say how curl runs or read files (--compressed)",
        count: 1,
        examples: ["POST /orders"],
      },
      { what: "curl options that say how curl runs or read files (-F)", count: 1, examples: ["POST /avatar"] },
      { what: "curl options that say how curl runs or read files (-o)", count: 1, examples: ["POST /search"] },
    ]);
  });
});
