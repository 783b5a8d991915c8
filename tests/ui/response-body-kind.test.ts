// What a response body is for the pane (text, binary, an image) from its type and first bytes,
// and the sizes the bar and the notices show.

import { describe, expect, it } from "vitest";
import { bodyKind, byteSizeText, headLooksBinary, utf8ByteLength, type BodySource } from "../../ui/core";

const head = (bytes: number[] | string) =>
  (typeof bytes === "string" ? Buffer.from(bytes, "utf8") : Buffer.from(bytes)).toString("base64");

function response(contentType: string | null, bytes: number[] | string = "{}"): BodySource {
  const size = typeof bytes === "string" ? Buffer.byteLength(bytes) : bytes.length;
  return {
    headers: contentType === null ? {} : { "Content-Type": contentType },
    body: "x",
    kept: { size, head: head(bytes) },
  };
}

const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d];
const RANDOM = Array.from({ length: 512 }, (_, i) => (i * 7919 + 13) % 256);

describe("the kind of a body", () => {
  it.each([
    ["PNG", "image/png", PNG, { kind: "image", mediaType: "image/png" }],
    ["SVG, whatever its text", "image/svg+xml; charset=utf-8", "<svg/>", { kind: "image", mediaType: "image/svg+xml" }],
    ["an image the page does not draw", "image/tiff", PNG, { kind: "binary" }],
    ["audio", "audio/mpeg", "ID3", { kind: "binary" }],
    ["octet-stream, even of text", "application/octet-stream", "hello", { kind: "binary" }],
    ["PDF", "application/pdf", "%PDF-1.7", { kind: "binary" }],
    ["protobuf", "application/x-protobuf", [8, 1], { kind: "binary" }],
    ["JSON", "application/json", "{}", { kind: "text" }],
    ["a +json type", "application/vnd.api+json", "{}", { kind: "text" }],
    ["a +xml type", "application/atom+xml", "<a/>", { kind: "text" }],
    ["JavaScript", "application/javascript", "x()", { kind: "text" }],
    ["a form", "application/x-www-form-urlencoded", "a=1", { kind: "text" }],
    ["text/*, even with NULs", "TEXT/Plain", [0, 0, 0], { kind: "text" }],
    ["no type, NUL bytes", null, [0x41, 0, 0x42], { kind: "binary" }],
    ["no type, random bytes", null, RANDOM, { kind: "binary" }],
    ["no type, UTF-8 text", null, "héllo wörld\n\ttabs", { kind: "text" }],
    ["an unknown type, PNG bytes", "application/x-thing", PNG, { kind: "binary" }],
    ["an unknown type, text", "application/x-thing", "plain words", { kind: "text" }],
  ])("%s", (_case, contentType, bytes, expected) => {
    expect(bodyKind(response(contentType, bytes))).toEqual(expected);
  });

  it("an empty body is text, whatever its type", () => {
    expect(bodyKind(response("image/png", []))).toEqual({ kind: "text" });
  });

  it.each([
    ["text", "ok text", "text"],
    ["bytes the host could not decode", "\uFFFD\uFFFDP\uFFFD\uFFFD\uFFFD\uFFFD", "binary"],
    ["NUL characters", "a\u0000b", "binary"],
  ])("a response from the history (no kept bytes): %s", (_case, body, kind) => {
    expect(bodyKind({ headers: {}, body })).toEqual({ kind });
  });

  it.each([
    ["Latin-1 text with a few accents", [...Buffer.from("caf\xe9 cr\xe8me br\xfbl\xe9e, na\xefve", "latin1")], false],
    ["UTF-8 cut in the middle of a character", [...Buffer.from("abc é").subarray(0, 5)], false],
    ["many control bytes in valid UTF-8", [1, 2, 3, 4, 65, 66, 5, 6], true],
    ["escape sequences of a terminal", [...Buffer.from("\x1b[31mred\x1b[0m\r\n")], false],
  ])("first bytes: %s", (_case, bytes, binary) => {
    expect(headLooksBinary(Uint8Array.from(bytes))).toBe(binary);
  });
});

describe("sizes", () => {
  it.each([
    [0, "0 B"],
    [340, "340 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [12_800, "12.5 KB"],
    [1_048_575, "1.0 MB"],
    [1_258_291, "1.2 MB"],
    [104_857_600, "100.0 MB"],
    [3 * 1024 ** 3, "3.0 GB"],
  ])("%i bytes read %s", (bytes, text) => {
    expect(byteSizeText(bytes)).toBe(text);
  });

  const PIECE = 1 << 20;
  it.each([
    ["ASCII", "abc"],
    ["two, three and four byte characters", "é€😀"],
    ["a lone surrogate", "a\ud800b"],
    ["a large body", "x".repeat(3 * PIECE + 5)],
    ["a pair across a piece boundary", `${"x".repeat(PIECE - 1)}😀${"é".repeat(PIECE)}`],
    ["a lone high surrogate at a piece boundary", `${"x".repeat(PIECE - 1)}\ud800${"y".repeat(10)}`],
  ])("the UTF-8 length of %s is its encoded length", (_case, text) => {
    expect(utf8ByteLength(text)).toBe(new TextEncoder().encode(text).length);
  });
});
