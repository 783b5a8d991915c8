/*
 * Chooses a served asset's Content-Type. sniff_content_type tries the binary signatures in table
 * order, then the HTML openers, then an XML prolog. content_type_for uses the sniffed type unless
 * the path ends in ".svg" or nothing was sniffed. In either case it falls back to the extension
 * table, where unknown extensions get text/html.
 */
#include "assets/content_type.h"

#include <array>

#include "core/ascii.h"

namespace ostrelan::assets {
namespace {

using namespace std::string_view_literals;

// When bytes are shorter than the prefix, substr returns all of them, so the comparison is false
// and never throws.
bool starts_with(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// offset is where `bytes` must begin in the data. Entries at offset 8 also need "RIFF" at offset
// 0, which sniff_content_type checks.
struct Signature {
  size_t offset;
  std::string_view bytes;
  std::string_view type;
};

// Binary formats recognised by a fixed byte string at a fixed offset.
constexpr std::array kSignatures{
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"},
    Signature{0, "GIF87a"sv, "image/gif"},
    Signature{0, "GIF89a"sv, "image/gif"},
    Signature{0, "\xFF\xD8\xFF"sv, "image/jpeg"},
    Signature{8, "WEBP"sv, "image/webp"},  // with "RIFF" at 0, checked below
    Signature{0, "BM"sv, "image/bmp"},
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"},
    Signature{0, "%PDF-"sv, "application/pdf"},
    Signature{0, "%!PS-Adobe-"sv, "application/postscript"},
    Signature{0, "PK\x03\x04"sv, "application/zip"},
    Signature{0, "\x1F\x8B\x08"sv, "application/gzip"},
    Signature{0, "Rar!\x1A\x07"sv, "application/vnd.rar"},
    Signature{0, "7z\xBC\xAF\x27\x1C"sv, "application/x-7z-compressed"},
    Signature{0, "OggS"sv, "audio/ogg"},
    Signature{0, "ID3"sv, "audio/mpeg"},
    Signature{0, "fLaC"sv, "audio/x-flac"},
    Signature{8, "WAVE"sv, "audio/x-wav"},  // with "RIFF" at 0
    Signature{0, "\x1A\x45\xDF\xA3"sv, "video/webm"},
    Signature{4, "ftyp"sv, "video/mp4"},
    Signature{0, "wOFF"sv, "font/woff"},
    Signature{0, "wOF2"sv, "font/woff2"},
    Signature{0, "OTTO"sv, "font/otf"},
    Signature{0, "\x00\x01\x00\x00\x00"sv, "font/ttf"},
    Signature{0, "\0asm"sv, "application/wasm"},
};

// Tags that mark a document as HTML when they open it (after optional white space), followed by
// a space or ">". Compared without regard to case.
constexpr std::array<std::string_view, 17> kHtmlOpeners{
    "<!DOCTYPE HTML", "<HTML",  "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE", "<A",
    "<STYLE",         "<TITLE", "<B",    "<BODY",   "<BR",     "<P",  "<!--"};

// Skips leading space, tab, newline, CR and form feed, then needs an opener followed by a space or
// ">". "  <html>" matches "<HTML", but "<br/>" does not: "<B" is followed by "r" and "<BR" by "/".
bool is_html(std::string_view bytes) {
  size_t start = 0;
  while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\n' ||
                                  bytes[start] == '\r' || bytes[start] == '\f')) {
    ++start;
  }
  const std::string_view rest = bytes.substr(start);
  for (std::string_view opener : kHtmlOpeners) {
    // rest must be strictly longer than the opener so the character after it exists; data ending
    // in "<html" is not HTML.
    if (rest.size() <= opener.size() || !equals_ignoring_ascii_case(rest.substr(0, opener.size()), opener)) continue;
    const char after = rest[opener.size()];
    if (after == ' ' || after == '>') return true;
  }
  return false;
}

}  // namespace

// Signatures are tried before markup, and the first match wins. "RIFF" plus four bytes plus "WAVE"
// gives audio/x-wav, while "RIFX" in place of "RIFF" skips that entry.
std::string_view sniff_content_type(std::string_view bytes) {
  for (const Signature& signature : kSignatures) {
    // Data too short for a signature's span skips it, so empty bytes reach the markup checks and
    // yield "".
    if (bytes.size() < signature.offset + signature.bytes.size()) continue;
    if (bytes.substr(signature.offset, signature.bytes.size()) != signature.bytes) continue;
    // Only the WEBP and WAVE entries sit at offset 8; "ftyp" at offset 4 has no extra check.
    if (signature.offset == 8 && !starts_with(bytes, "RIFF")) continue;
    return signature.type;
  }
  if (is_html(bytes)) return "text/html";
  // The comparison is case-sensitive: "<?XML" is not matched here.
  if (starts_with(bytes, "<?xml")) return "text/xml";
  return {};
}

std::string_view content_type_for_extension(std::string_view path) {
  const size_t dot = path.rfind('.');
  // A path without any dot is served as text/html.
  if (dot == std::string_view::npos) return "text/html";
  // The extension is lowered, so ".CSS" and ".css" both give text/css.
  const std::string extension = to_ascii_lower(path.substr(dot + 1));
  struct Row {
    std::string_view extension;
    std::string_view type;
  };
  static constexpr std::array kTable{
      Row{"bin", "application/octet-stream"},
      Row{"css", "text/css"},
      Row{"less", "text/css"},
      Row{"sass", "text/css"},
      Row{"styl", "text/css"},
      Row{"csv", "text/csv"},
      Row{"html", "text/html"},
      Row{"ico", "image/vnd.microsoft.icon"},
      Row{"js", "text/javascript"},
      Row{"mjs", "text/javascript"},
      Row{"json", "application/json"},
      Row{"jsonld", "application/ld+json"},
      Row{"mp4", "video/mp4"},
      Row{"rtf", "application/rtf"},
      Row{"svg", "image/svg+xml"},
      Row{"txt", "text/plain"},
  };
  for (const Row& row : kTable) {
    if (row.extension == extension) return row.type;
  }
  return "text/html";
}

std::string content_type_for(std::string_view path, std::string_view bytes) {
  // ".svg" is matched without regard to case, and such paths skip sniffing. An SVG opening with
  // "<?xml" would otherwise be served as text/xml.
  const bool svg = path.size() >= 4 && equals_ignoring_ascii_case(path.substr(path.size() - 4), ".svg");
  if (!svg) {
    const std::string_view sniffed = sniff_content_type(bytes);
    if (!sniffed.empty() && sniffed != "text/plain") return std::string(sniffed);
  }
  // "/app.js" holding "console.log(1)" sniffs nothing and gets text/javascript. "/notes.txt"
  // holding "<p>hi" sniffs text/html, and that wins over the extension.
  return std::string(content_type_for_extension(path));
}

}  // namespace ostrelan::assets
