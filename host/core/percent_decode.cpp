/*
 * Decodes percent escapes byte by byte, copying everything else unchanged; the text variant then
 * repairs invalid UTF-8.
 */
#include "core/percent_decode.h"

#include "core/ascii.h"
#include "core/utf8.h"

namespace ostrelan {

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // Both hex digits must be present: "%4a" becomes byte 4*16+10 = 74, while a trailing "%4" is
    // copied as is.
    if (input[i] == '%' && i + 2 < input.size() && is_ascii_hex_digit(input[i + 1]) &&
        is_ascii_hex_digit(input[i + 2])) {
      out.push_back(static_cast<char>(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2])));
      i += 2;
    } else {
      out.push_back(input[i]);
    }
  }
  return out;
}

std::string percent_decode_text(std::string_view input) { return to_valid_utf8(percent_decode(input)); }

}  // namespace ostrelan
