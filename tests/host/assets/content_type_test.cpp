// Content-type choice: magic-number sniffing first (never for ".svg"), then the extension table.
#include <gtest/gtest.h>

#include <string>

#include "assets/content_type.h"

namespace ostrelan::assets {
namespace {

using namespace std::string_literals;

// Bytes that sniff as image/png; the s suffix keeps the embedded zero bytes, which a plain literal
// would cut off.
const std::string kPng = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s;

// One case: the request path, the file's bytes and the type expected.
struct TypeCase {
  std::string path;
  std::string bytes;
  std::string type;
};

// gtest prints each parameter through this, showing only the path because the bytes may be binary.
void PrintTo(const TypeCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class ContentType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ContentType, ChoosesTheType) {
  const TypeCase& c = GetParam();
  // content_type_for gets both the path and the bytes, so each case can test sniffing and the
  // extension table together.
  EXPECT_EQ(content_type_for(c.path, c.bytes), c.type) << c.path;
}

// None of these bytes match a signature, so the extension decides, case-insensitively, as
// STYLE.CSS shows. An unknown extension (.tar) or none at all falls back to text/html. In
// v1.2/data the dot is in a folder name, so it counts as no extension.
INSTANTIATE_TEST_SUITE_P(
    ExtensionTable, ContentType,
    ::testing::Values(TypeCase{"data.bin", "abc", "application/octet-stream"},
                      TypeCase{"assets/index-C79vg7re.css", "/*! tailwindcss */", "text/css"},
                      TypeCase{"a.less", "a{}", "text/css"}, TypeCase{"a.sass", "a", "text/css"},
                      TypeCase{"a.styl", "a", "text/css"}, TypeCase{"a.csv", "a,b", "text/csv"},
                      TypeCase{"page.html", "just words", "text/html"},
                      TypeCase{"favicon.ico", "no magic here", "image/vnd.microsoft.icon"},
                      TypeCase{"assets/index-C8U66rNh.js", "(function(){})()", "text/javascript"},
                      TypeCase{"m.mjs", "export {}", "text/javascript"},
                      TypeCase{"d.json", "{\"a\":1}", "application/json"},
                      TypeCase{"d.jsonld", "{}", "application/ld+json"}, TypeCase{"v.mp4", "no box", "video/mp4"},
                      TypeCase{"d.rtf", "{\\rtf1}", "application/rtf"},
                      TypeCase{"lumet.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "image/svg+xml"},
                      TypeCase{"notes.txt", "plain words", "text/plain"},
                      TypeCase{"archive.tar", "unknown", "text/html"}, TypeCase{"settings", "words", "text/html"},
                      TypeCase{"v1.2/data", "words", "text/html"}, TypeCase{"STYLE.CSS", "a{}", "text/css"}));

// Here the bytes override the extension. HTML sniffing skips leading whitespace, ignores case and
// needs a known tag name followed by a byte that ends it, so "<abbr>" and a bare "<html" do not
// count. WEBP counts only after RIFF at the start, and mp4 is found by its ftyp box after the
// first four bytes.
INSTANTIATE_TEST_SUITE_P(
    SniffingWins, ContentType,
    ::testing::Values(
        TypeCase{"logo_ostrelan.png", kPng, "image/png"},
        TypeCase{"notes.txt", kPng, "image/png"},  // the bytes decide before the extension
        TypeCase{"settings", "<!doctype html><html>", "text/html"},
        TypeCase{"missing.css", "<!DOCTYPE html>\n<html lang=\"en\">", "text/html"},
        TypeCase{"d.json", "  \n<HTML>", "text/html"}, TypeCase{"x.js", "<script>alert(1)</script>", "text/html"},
        TypeCase{"x.txt", "<!-- note -->", "text/html"}, TypeCase{"x.txt", "<p>hi</p>", "text/html"},
        TypeCase{"x.txt", "<a href=\"/\">", "text/html"},
        TypeCase{"x.txt", "<abbr>", "text/plain"},  // "<a" must end the tag name
        TypeCase{"x.txt", "<html", "text/plain"},   // no byte after the tag name
        TypeCase{"x.js", "GIF89a....", "image/gif"}, TypeCase{"x.js", "GIF87a....", "image/gif"},
        TypeCase{"x", "\xFF\xD8\xFF\xE0", "image/jpeg"}, TypeCase{"x", "RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
        TypeCase{"x.css", "xxxx\x10\0\0\0WEBPVP8 "s, "text/css"},  // WEBP without RIFF
        TypeCase{"x", "RIFF\x10\0\0\0WAVEfmt "s, "audio/x-wav"}, TypeCase{"x", "%PDF-1.7", "application/pdf"},
        TypeCase{"x", "PK\x03\x04rest", "application/zip"}, TypeCase{"x", "\x1F\x8B\x08\0"s, "application/gzip"},
        TypeCase{"x", "\x1A\x45\xDF\xA3", "video/webm"},
        TypeCase{"x.bin",
                 "\0\0\0\x18"
                 "ftypmp42"s,
                 "video/mp4"},
        TypeCase{"x", "wOF2....", "font/woff2"}, TypeCase{"x.json", "<?xml version=\"1.0\"?>", "text/xml"},
        TypeCase{"x.txt", "\0asm\x01\0\0\0"s, "application/wasm"}));

// For a .svg name the extension always wins, in either case, even over PNG or HTML bytes.
INSTANTIATE_TEST_SUITE_P(NoSniffingForSvg, ContentType,
                         ::testing::Values(TypeCase{"lumet.svg", kPng, "image/svg+xml"},
                                           TypeCase{"a.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},
                                           TypeCase{"a.svg", "<html><body>", "image/svg+xml"},
                                           TypeCase{"A.SVG", "<html><body>", "image/svg+xml"}));

TEST(ContentTypeSniff, UnknownBytesAnnounceNothing) {
  // sniff_content_type alone returns "" for bytes that match no signature, including prefixes too
  // short to decide ("<", "<!DOC"); the s literals keep "\0\0" two bytes long.
  for (const std::string& bytes : {""s, "hello"s, "{\"a\":1}"s, "(function(){})()"s, "\0\0"s, "<"s, "<!DOC"s}) {
    EXPECT_EQ(sniff_content_type(bytes), "") << bytes;
  }
}

}  // namespace
}  // namespace ostrelan::assets
