// Turns a response body into text by the WHATWG Encoding Standard: charset from a well-formed
// Content-Type, label look-up (unknown -> UTF-8), BOM sniffing that overrides and is removed,
// and replacement decoding (malformed input -> U+FFFD). Never fails.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ostrelan::encoding {

// The encoding's canonical name ("UTF-8", "windows-1252", ...) for a label, or nullopt when the
// label names no encoding of the standard.
std::optional<std::string> lookup_label(std::string_view label);

// The charset parameter of a Content-Type value, when every byte is TAB or 0x20-0x7E and the
// value parses as a media type.
std::optional<std::string> charset_from_content_type(std::string_view content_type);

struct Decoded {
  std::string text;      // UTF-8
  std::string encoding;  // the encoding finally used (after BOM sniffing)
};

// `label` is the charset label, or nullopt for none (means UTF-8).
Decoded decode(std::string_view bytes, std::optional<std::string_view> label);

// Convenience for the HTTP command: charset from the Content-Type header (if any), then decode.
std::string decode_body(std::string_view bytes, std::optional<std::string_view> content_type);

// True when decode_body would return `bytes` unchanged: the charset means UTF-8, no byte-order
// mark overrides it, and the bytes are already valid UTF-8. Lets a caller that owns a large
// body keep it instead of decoding a copy.
bool needs_no_decoding(std::string_view bytes, std::optional<std::string_view> content_type);

}  // namespace ostrelan::encoding
