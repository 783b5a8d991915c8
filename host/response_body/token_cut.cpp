/*
 * Works out where to cut a long JSON string token by walking it one piece at a time (a plain byte,
 * a multi-byte UTF-8 character or a whole escape) and counting the UTF-16 units each piece takes
 * as written, beginning with one for the opening quote. The first piece that, with the closing
 * quote still to come, would pass `max_units` gives the cut.
 */
#include "response_body/token_cut.h"

namespace ostrelan::response_body {
namespace {

bool is_escaped_unit(std::string_view token, std::size_t at, unsigned low, unsigned high) {
  if (at + 6 > token.size() || token[at] != '\\' || token[at + 1] != 'u') return false;
  unsigned value = 0;
  for (std::size_t k = at + 2; k < at + 6; ++k) {
    const char c = token[k];
    // Letters are folded to lower case with `| 0x20`, so 'A' and 'a' both give 10.
    value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return value >= low && value <= high;
}

// Bytes (and as many UTF-16 units written) of the escape at `at`.
std::size_t escape_length(std::string_view token, std::size_t at) {
  if (token[at + 1] != 'u') return 2;
  // A high-surrogate escape followed by a low one counts as one 12-byte piece, so the cut can
  // never fall between them.
  if (is_escaped_unit(token, at, 0xD800, 0xDBFF) && is_escaped_unit(token, at + 6, 0xDC00, 0xDFFF)) return 12;
  return 6;
}

}  // namespace

std::optional<std::size_t> token_cut(std::string_view token, std::size_t max_units) {
  if (token.size() <= max_units) return std::nullopt;  // never more units than bytes
  std::size_t units = 1;                               // the opening quote
  const std::size_t close = token.size() - 1;
  for (std::size_t at = 1; at < close;) {
    const auto lead = static_cast<unsigned char>(token[at]);
    std::size_t bytes;
    std::size_t piece_units;
    if (lead == '\\') {
      bytes = piece_units = escape_length(token, at);
    } else if (lead < 0x80) {
      bytes = piece_units = 1;
    } else {
      bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      piece_units = lead >= 0xF0 ? 2 : 1;
    }
    // The extra one keeps room for the closing quote. For `"abcdef"` with max_units 5: a, b and c
    // bring units to 4, then d would need 6, so 4 is returned and the page gets `"abc"`, 5 units.
    if (units + piece_units + 1 > max_units) return at;
    units += piece_units;
    at += bytes;
  }
  return std::nullopt;
}

}  // namespace ostrelan::response_body
