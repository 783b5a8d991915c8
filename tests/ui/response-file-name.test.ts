// The name "Save response" suggests, from the server's Content-Disposition, the URL or the type,
// reduced so that whatever a server sends, the file lands as a plain name in the chosen folder.

import { describe, expect, it } from "vitest";
import { dispositionFileName, plainFileName, responseFileName, urlFileName } from "../../ui/core";

describe("the Content-Disposition name", () => {
  it.each([
    ["a quoted name", 'attachment; filename="report 2026.pdf"', "report 2026.pdf"],
    ["a token", "attachment; filename=report.pdf", "report.pdf"],
    ["an escaped quote", 'attachment; filename="say \\"hi\\".txt"', 'say "hi".txt'],
    [
      "filename* before filename",
      "attachment; filename=\"plain.txt\"; filename*=UTF-8''na%C3%AFve%20caf%C3%A9.txt",
      "naïve café.txt",
    ],
    ["filename* written first", "attachment; filename*=UTF-8''%E2%82%AC.txt; filename=EUR.txt", "€.txt"],
    ["a language part", "attachment; filename*=utf-8'en-GB'colour.txt", "colour.txt"],
    ["a Latin-1 charset", "attachment; filename*=ISO-8859-1''caf%E9.txt", "café.txt"],
    ["an unknown charset falls back", "attachment; filename*=x-klingon''abc.txt; filename=ok.txt", "ok.txt"],
    ["bad percent-encoding falls back", "attachment; filename*=UTF-8''%ZZ.txt; filename=ok.txt", "ok.txt"],
    ["invalid UTF-8 falls back", "attachment; filename*=UTF-8''%FF%FE.txt; filename=ok.txt", "ok.txt"],
    ["a path in the name", 'attachment; filename="../../etc/passwd"', "passwd"],
    ["a Windows path", 'attachment; filename="C:\\Windows\\evil.exe"', "evil.exe"],
    ["a path inside filename*", "attachment; filename*=UTF-8''..%2F..%2F.bashrc", "bashrc"],
    ["control characters", 'attachment; filename="a\u0000b\u001b\u007fc.txt"', "abc.txt"],
    ["dots only", 'attachment; filename=".."', ""],
    ["blank", 'attachment; filename="   "', ""],
    ["no name at all", "inline", ""],
    ["a name with semicolons", 'attachment; filename="a;b.txt"; size=3', "a;b.txt"],
  ])("%s", (_case, header, expected) => {
    expect(dispositionFileName(header)).toBe(expected);
  });
});

describe("the URL name", () => {
  it.each([
    ["the last segment", "https://h.test/files/photo.png?size=2#top", "photo.png"],
    ["a trailing slash", "https://h.test/files/archive/", "archive"],
    ["percent-decoded", "https://h.test/d/my%20file%C3%A9.txt", "my fileé.txt"],
    ["an encoded traversal", "https://h.test/d/..%2F..%2Fetc%2Fpasswd", "passwd"],
    ["a broken escape kept as typed", "https://h.test/d/100%zz.txt", "100%zz.txt"],
    ["a variable for the origin", "{{base}}/reports/q3.csv?x=1", "q3.csv"],
    ["no path", "https://h.test", ""],
    ["not a URL", "nonsense", ""],
  ])("%s", (_case, url, expected) => {
    expect(urlFileName(url)).toBe(expected);
  });
});

describe("the suggested name", () => {
  it.each([
    [
      "the server's name wins",
      { contentDisposition: "attachment; filename=x.csv", url: "https://h.test/a.json" },
      "x.csv",
    ],
    [
      "the URL's name keeps its extension",
      { contentType: "image/png", url: "https://h.test/img/logo.jpeg" },
      "logo.jpeg",
    ],
    [
      "the URL's name gains one",
      { contentType: "application/json; charset=utf-8", url: "https://h.test/users" },
      "users.json",
    ],
    ["a +json type", { contentType: "application/problem+json", url: "https://h.test/" }, "response.json"],
    ["PNG", { contentType: "image/png", url: "https://h.test/" }, "response.png"],
    ["JPEG", { contentType: "image/jpeg", url: "" }, "response.jpg"],
    ["SVG", { contentType: "image/svg+xml", url: "" }, "response.svg"],
    ["gzip", { contentType: "application/gzip", url: "" }, "response.gz"],
    ["HTML", { contentType: "text/html", url: "" }, "response.html"],
    ["XML", { contentType: "text/xml", url: "" }, "response.xml"],
    ["unknown binary", { contentType: "application/x-thing", url: "", binary: true }, "response.bin"],
    ["unknown text", { contentType: "text/x-thing", url: "" }, "response"],
    ["no type, binary", { url: "https://h.test/blob", binary: true }, "blob.bin"],
    [
      "a useless server name falls back to the URL",
      { contentDisposition: 'attachment; filename="/"', url: "https://h.test/data", contentType: "text/plain" },
      "data.txt",
    ],
  ])("%s", (_case, named, expected) => {
    expect(responseFileName({ binary: false, ...named })).toBe(expected);
  });

  it("keeps a very long name short, with its extension", () => {
    const name = plainFileName(`${"a".repeat(500)}.tar.gz`);
    expect(name.length).toBeLessThanOrEqual(200);
    expect(name.endsWith(".gz")).toBe(true);
  });
});
