// @vitest-environment node
// cURL in and out: shell words as a POSIX shell reads them, a pasted command read into the
// editor's fields, and "Copy as cURL" read back to the very same call; the copied text is also
// checked against a real shell's reading of it.

import { execFileSync } from "node:child_process";
import { describe, expect, it } from "vitest";
import {
  buildHttpRequest,
  isCurlCommand,
  parseCurl,
  toCurl,
  type KeyValueRow,
  type RequestContent,
} from "../../ui/core";
import { shellWords } from "../../ui/core/requests/curl/shellWords";

const on = (key: string, value = ""): KeyValueRow => ({ key, value, active: true });
/** A form row read from a pasted body, with its text as it came. */
const pasted = (typed: string, key: string, value: string): KeyValueRow => ({ ...on(key, value), typed });

/** The words a real shell (bash, for $'…') passes to curl for this command line. */
function wordsOfRealShell(command: string): string[] {
  const out = execFileSync("bash", ["-c", `curl() { printf '%s\\0' curl "$@"; }\n${command}`]);
  return out.toString("utf8").split("\0").slice(0, -1);
}

describe("shell words", () => {
  it.each([
    ["blanks separate words", "curl  -X\tPOST  u", ["curl", "-X", "POST", "u"]],
    ["single quotes keep everything", `curl 'a b $HOME \\n "x"'`, ["curl", 'a b $HOME \\n "x"']],
    ["a single quote inside single quotes", `curl 'it'\\''s'`, ["curl", "it's"]],
    [
      'double quotes honour \\ before $ " \\ only',
      `curl "say \\"hi\\" \\$HOME \\\\ \\x"`,
      ["curl", 'say "hi" $HOME \\ \\x'],
    ],
    ["a backslash outside quotes keeps the next character", "curl a\\ b \\'c\\\"", ["curl", "a b", "'c\""]],
    ["line continuations", "curl \\\n  -X POST \\\n  'u'", ["curl", "-X", "POST", "u"]],
    ["a continuation inside double quotes", 'curl "a\\\nb"', ["curl", "ab"]],
    ["$'…' escapes", "curl $'a\\nb\\t\\x41\\u00e9\\'\\\\\\101'", ["curl", "a\nb\tAé'\\A"]],
    ["$'…' bytes read as UTF-8", "curl $'\\xc3\\xa9'", ["curl", "é"]],
    ["an empty quoted word is a word", "curl '' \"\"", ["curl", "", ""]],
    ["quoted pieces join into one word", `curl a'b'"c"$'d'`, ["curl", "abcd"]],
    ["line breaks inside quotes are kept", "curl 'a\nb' \"c\nd\"", ["curl", "a\nb", "c\nd"]],
    ["redirections are no words", "curl a 2> /dev/null -s 2>&1 b", ["curl", "a", "-s", "b"]],
    ["the command ends at ;", "curl a; echo b", ["curl", "a"]],
    ["the command ends at |", "curl a|cat", ["curl", "a"]],
    ["the command ends at &&", "curl 'a&b' c&&true", ["curl", "a&b", "c"]],
    ["the command ends at a line break", "\ncurl a\ntrue -H x", ["curl", "a"]],
    ["a # that starts a word begins a comment", "curl a#b # c d", ["curl", "a#b"]],
  ])("%s", (_case, text, words) => {
    expect(shellWords(text)).toEqual(words);
    expect(wordsOfRealShell(text)).toEqual(words);
  });

  // Forgiving where a shell would not be, for text pasted from elsewhere.
  it.each([
    ["CRLF line continuations", "curl \\\r\n  -X POST \\\r\n  'u'", ["curl", "-X", "POST", "u"]],
    ["an unclosed quote runs to the end", "curl 'abc", ["curl", "abc"]],
  ])("%s", (_case, text, words) => {
    expect(shellWords(text)).toEqual(words);
  });
});

describe("reading a pasted command", () => {
  const plain = { params: [], headers: [], auth: { type: "none" }, body_type: "none", body: "", formFields: [] };

  it.each([
    ["a bare URL", "curl https://api.test/users", { ...plain, method: "GET", url: "https://api.test/users" }],
    [
      "-X, -H and a JSON body",
      `curl -X PUT 'https://api.test/x?id=7' -H 'Content-Type: application/json' -H "X-Trace:  1 " -d '{"a": 1}'`,
      {
        ...plain,
        method: "PUT",
        url: "https://api.test/x?id=7",
        params: [on("id", "7")],
        headers: [on("Content-Type", "application/json"), on("X-Trace", "1")],
        body_type: "json",
        body: '{"a": 1}',
      },
    ],
    [
      "--data-raw of form pairs becomes form rows",
      "curl https://x.test/ --data-raw 'a=1&b=two+words&c=%E2%9C%93'",
      {
        ...plain,
        method: "POST",
        url: "https://x.test/",
        body_type: "x-www-form-urlencoded",
        formFields: [pasted("a=1", "a", "1"), pasted("b=two+words", "b", "two words"), pasted("c=%E2%9C%93", "c", "✓")],
      },
    ],
    [
      "-d pieces join with & and --data-urlencode encodes as curl does",
      "curl https://x.test/ -d x=1 --data-urlencode 'q=hello world' --data-urlencode 'r=a&b=c'",
      {
        ...plain,
        method: "POST",
        url: "https://x.test/",
        body_type: "x-www-form-urlencoded",
        formFields: [
          pasted("x=1", "x", "1"),
          pasted("q=hello+world", "q", "hello world"),
          pasted("r=a%26b%3Dc", "r", "a&b=c"),
        ],
      },
    ],
    [
      "--data-urlencode escapes as curl does, kept as text under a Content-Type of the user's",
      "curl -H 'Content-Type: text/plain' --data-urlencode 'n=a b~*!()'\\''é/:' --data-urlencode '=x y' --data-urlencode 'plain text' https://x.test/",
      {
        ...plain,
        method: "POST",
        url: "https://x.test/",
        headers: [on("Content-Type", "text/plain")],
        body_type: "raw",
        body: "n=a+b~%2A%21%28%29%27%C3%A9%2F%3A&x+y&plain+text",
      },
    ],
    [
      "-d of JSON without a Content-Type: sent as curl sends it",
      `curl https://x.test/ -d '{"a":1}'`,
      {
        ...plain,
        method: "POST",
        url: "https://x.test/",
        headers: [on("Content-Type", "application/x-www-form-urlencoded")],
        body_type: "raw",
        body: '{"a":1}',
      },
    ],
    [
      "--data-binary with a text Content-Type stays raw",
      "curl https://x.test/ -H 'content-type: text/csv' --data-binary $'a,b\\n1,2'",
      {
        ...plain,
        method: "POST",
        url: "https://x.test/",
        headers: [on("content-type", "text/csv")],
        body_type: "raw",
        body: "a,b\n1,2",
      },
    ],
    [
      "--json: POST, JSON body, Accept added",
      `curl --json '{"a":1}' https://x.test/`,
      {
        ...plain,
        method: "POST",
        url: "https://x.test/",
        headers: [on("Accept", "application/json")],
        body_type: "json",
        body: '{"a":1}',
      },
    ],
    [
      "-F text fields; file fields are left out",
      "curl -F 'name=Zoë' -F 'photo=@me.png' -F 'note=<file.txt' --form-string 'raw=@literal' https://x.test/up",
      {
        ...plain,
        method: "POST",
        url: "https://x.test/up",
        body_type: "form-data",
        formFields: [on("name", "Zoë"), on("raw", "@literal")],
      },
    ],
    [
      "--data-binary @ an absolute path is a file body, sent by POST unless told otherwise",
      "curl --data-binary '@/home/zoë/shot 1.png' -H 'Content-Type: image/png' https://x.test/up",
      {
        ...plain,
        method: "POST",
        url: "https://x.test/up",
        headers: [on("Content-Type", "image/png")],
        body_type: "file",
        body: "/home/zoë/shot 1.png",
      },
    ],
    [
      "-u is basic auth; the password may hold colons",
      "curl -u 'alice:s3:cr:et' https://x.test/",
      {
        ...plain,
        method: "GET",
        url: "https://x.test/",
        auth: { type: "basic", username: "alice", password: "s3:cr:et" },
      },
    ],
    [
      "a Bearer Authorization header is bearer auth",
      "curl -H 'authorization: bearer abc.def' -H 'X-A: 1' https://x.test/",
      {
        ...plain,
        method: "GET",
        url: "https://x.test/",
        headers: [on("X-A", "1")],
        auth: { type: "bearer", token: "abc.def" },
      },
    ],
    [
      "a Basic Authorization header is basic auth",
      `curl -H 'Authorization: Basic ${Buffer.from("zoë:pw").toString("base64")}' https://x.test/`,
      { ...plain, method: "GET", url: "https://x.test/", auth: { type: "basic", username: "zoë", password: "pw" } },
    ],
    [
      "another Authorization scheme stays a header",
      "curl -H 'Authorization: Token xyz' https://x.test/",
      { ...plain, method: "GET", url: "https://x.test/", headers: [on("Authorization", "Token xyz")] },
    ],
    [
      "-G puts the data in the query",
      "curl -G -d 'q=1' --data-urlencode 'name=a b' 'https://x.test/search?lang=en'",
      {
        ...plain,
        method: "GET",
        url: "https://x.test/search?lang=en&q=1&name=a+b",
        params: [on("lang", "en"), on("q", "1"), on("name", "a b")],
      },
    ],
    [
      "-G writes the escapes of the data it adds in lower case, as curl's URL parser does",
      "curl -G --data-urlencode 'q={a}' -d 'r=%7C' 'https://x.test/s?t=%7C'",
      {
        ...plain,
        method: "GET",
        url: "https://x.test/s?t=%7C&q=%7ba%7d&r=%7c",
        params: [on("t", "|"), on("q", "{a}"), on("r", "|")],
      },
    ],
    [
      "--url-query encodes as --data-urlencode, or takes the text as it is after a +",
      "curl 'https://x.test/s?' --url-query 'a={b}' --url-query '+c=%7C'",
      {
        ...plain,
        method: "GET",
        url: "https://x.test/s?a=%7bb%7d&c=%7c",
        params: [on("a", "{b}"), on("c", "|")],
      },
    ],
    [
      "-I, -A, -e and -b",
      "curl -I -A 'Agent/1' -e https://from.test/ -b 'a=1; b=2' https://x.test/",
      {
        ...plain,
        method: "HEAD",
        url: "https://x.test/",
        headers: [on("User-Agent", "Agent/1"), on("Referer", "https://from.test/"), on("Cookie", "a=1; b=2")],
      },
    ],
    [
      "attached values and clusters of one-letter options",
      "curl -sSLXPATCH -H'X-A: 1' -dk=v https://x.test/",
      {
        ...plain,
        method: "PATCH",
        url: "https://x.test/",
        headers: [on("X-A", "1")],
        body_type: "x-www-form-urlencoded",
        formFields: [pasted("k=v", "k", "v")],
      },
    ],
    [
      "--url, and a host without a scheme gets http://",
      "curl --url example.test/api",
      { ...plain, method: "GET", url: "http://example.test/api" },
    ],
    [
      "an empty header with ;, and a header taken away with a bare colon",
      "curl -H 'X-Empty;' -H 'Accept:' https://x.test/",
      { ...plain, method: "GET", url: "https://x.test/", headers: [on("X-Empty")] },
    ],
  ])("%s", (_case, command, request) => {
    expect(parseCurl(command)?.request).toEqual(request);
  });

  it("takes -g and --globoff without a note: the URL is sent as it stands either way", () => {
    const imported = parseCurl("curl -g 'https://x.test/a?b[]={1}' --globoff -sg");
    expect(imported?.ignored).toEqual(["-s"]);
    expect(imported?.request.url).toBe("https://x.test/a?b[]={1}");
  });

  it.each([
    ["a pipe", "curl https://x.test/a -s 2> /dev/null | jq '.items[0]'", ["-s", "after the command: | jq '.items[0]'"]],
    [
      "a stray line of the page it came from, shortened",
      "curl https://x.test/a\n```\nThe answer is a JSON object with the items and their count.",
      ["after the command: ```\nThe answer is a JSON object with the…"],
    ],
  ])("names what follows the command's end, which a shell runs on its own: %s", (_case, command, ignored) => {
    const imported = parseCurl(command);
    expect(imported?.request.url).toBe("https://x.test/a");
    expect(imported?.ignored).toEqual(ignored);
  });

  it("ignores options that do not shape the request, with their values where curl takes one", () => {
    const imported = parseCurl(
      "curl -sS --compressed -o out.json --connect-timeout 5 --retry=3 -x http://proxy:3128 -v 'https://x.test/a?b=1' --frobnicate -b jar.txt -d @body.json",
    );
    expect(imported?.request).toMatchObject({
      method: "GET",
      url: "https://x.test/a?b=1",
      headers: [],
      body_type: "none",
    });
    expect(imported?.ignored).toEqual([
      "-s",
      "-S",
      "--compressed",
      "-o out.json",
      "--connect-timeout 5",
      "--retry=3",
      "-x http://proxy:3128",
      "-v",
      "--frobnicate",
      "-b jar.txt",
      "-d @body.json",
    ]);
  });

  it.each([
    ["a relative path", "curl --data-binary @body.bin https://x.test/", "--data-binary @body.bin", "none"],
    [
      "-d, which curl reads with its line breaks removed",
      "curl -d @/tmp/a.json https://x.test/",
      "-d @/tmp/a.json",
      "none",
    ],
    [
      "a file beside data",
      "curl --data-binary @/tmp/a.bin -d x=1 https://x.test/",
      "--data-binary @/tmp/a.bin",
      "x-www-form-urlencoded",
    ],
  ])("leaves out a file body from %s", (_case, command, ignored, bodyType) => {
    const imported = parseCurl(command);
    expect(imported?.ignored).toEqual([ignored]);
    expect(imported?.request.body_type).toBe(bodyType);
  });

  it.each([
    ["curl https://x.test/", true],
    ["  curl\n-X POST u", true],
    ["curl", true],
    ["curling.test/x", false],
    ["https://x.test/?q=curl", false],
  ])("%s is a curl command: %s", (text, expected) => {
    expect(isCurlCommand(text)).toBe(expected);
  });

  it("text that is not a curl command reads as nothing", () => {
    expect(parseCurl("https://x.test/")).toBeNull();
    expect(parseCurl("")).toBeNull();
  });
});

describe("Copy as cURL", () => {
  const nasty = `it's "quoted" $HOME \`id\` \\ back\nslash ✓ 🚀 tab\t!`;
  const contents: Array<[string, RequestContent]> = [
    ["a plain GET", { method: "GET", url: "https://x.test/a?b=1&c=d%20e#frag" }],
    [
      "a JSON POST with any text in it",
      { method: "POST", url: "https://x.test/", body_type: "json", body: JSON.stringify({ text: nasty }) },
    ],
    ["a raw PUT", { method: "PUT", url: "https://x.test/", body_type: "raw", body: nasty }],
    [
      "a body kept beside the type none",
      { method: "POST", url: "https://x.test/", body_type: "none", body: "left over" },
    ],
    ["a GET with a body", { method: "GET", url: "https://x.test/", body_type: "raw", body: "x" }],
    ["HEAD", { method: "HEAD", url: "https://x.test/" }],
    ["DELETE without a body", { method: "DELETE", url: "https://x.test/1" }],
    [
      "headers, joined and empty, with quotes",
      {
        method: "GET",
        url: "https://x.test/",
        headers: [on("X-A", "1"), on("x-a", "it's"), on("X-Empty"), on("X-Q", '"q" $x')],
      },
    ],
    [
      "a urlencoded form",
      {
        method: "POST",
        url: "https://x.test/",
        body_type: "x-www-form-urlencoded",
        formFields: [on("a b", "c&d"), on("e", nasty)],
      },
    ],
    [
      "a multipart form of plain fields",
      {
        method: "POST",
        url: "https://x.test/",
        body_type: "form-data",
        formFields: [on("name", "Zoë's"), on("n", "1")],
      },
    ],
    [
      "a multipart form curl could not write as fields",
      {
        method: "PATCH",
        url: "https://x.test/",
        body_type: "form-data",
        formFields: [on("a=b", "x"), on("multi", "two\nlines")],
      },
    ],
    ["bearer auth", { method: "GET", url: "https://x.test/", auth: { type: "bearer", token: "abc'def" } }],
    [
      "basic auth",
      { method: "GET", url: "https://x.test/", auth: { type: "basic", username: "zoë", password: "p:w'" } },
    ],
    [
      "an API key header",
      { method: "GET", url: "https://x.test/", auth: { type: "apikey", key: "X-Key", value: "k'1", in: "header" } },
    ],
    [
      "an API key in the query",
      { method: "GET", url: "https://x.test/?a=1", auth: { type: "apikey", key: "key", value: "a b", in: "query" } },
    ],
    [
      "the user's Content-Type over a form",
      {
        method: "POST",
        url: "https://x.test/",
        headers: [on("Content-Type", "multipart/form-data; boundary=XyZ")],
        body_type: "form-data",
        formFields: [on("a", "1")],
      },
    ],
  ];

  it.each(contents)("%s reads back to the same call", (_case, content) => {
    const command = toCurl(content, { boundary: "B" });
    const imported = parseCurl(command);
    expect(imported?.ignored).toEqual([]);
    expect(buildHttpRequest(imported!.request, { boundary: "B" })).toEqual(
      buildHttpRequest(content, { boundary: "B" }),
    );
  });

  it.each(contents)("%s is read by a real shell as by the parser", (_case, content) => {
    const command = toCurl(content);
    expect(wordsOfRealShell(command)).toEqual(shellWords(command));
  });

  it.each([
    [
      "escaped by the URL standard, with --globoff for its brackets and braces",
      'http://X.test:80/<t>/张?q="a"&b[]={x}#f',
      "curl 'http://x.test/%3Ct%3E/%E5%BC%A0?q=%22a%22&b[]={x}#f' \\\n  --globoff",
    ],
    ["as typed, where it is no URL yet", "{{base}}/a", "curl '{{base}}/a' \\\n  --globoff"],
  ])("writes the URL as the host sends it: %s", (_case, url, command) => {
    expect(toCurl({ method: "GET", url })).toBe(command);
  });

  it("writes one option per line and the method only where curl would not infer it", () => {
    expect(
      toCurl({ method: "POST", url: "https://x.test/", body_type: "json", body: '{"a":1}', headers: [on("X-A", "1")] }),
    ).toBe(
      "curl 'https://x.test/' \\\n  -H 'X-A: 1' \\\n  -H 'Content-Type: application/json' \\\n  --data-raw '{\"a\":1}'",
    );
    expect(toCurl({ method: "HEAD", url: "https://x.test/" })).toBe("curl 'https://x.test/' \\\n  --head");
    expect(toCurl({ method: "PUT", url: "https://x.test/" })).toBe("curl 'https://x.test/' \\\n  -X PUT");
    expect(toCurl({ method: "POST", url: "https://x.test/", body_type: "form-data", formFields: [on("a", "1")] })).toBe(
      "curl 'https://x.test/' \\\n  --form-string 'a=1'",
    );
  });
});
