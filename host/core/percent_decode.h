// Percent-decoding: "%XY" (two hex digits, either case) becomes that byte; a "%" without two hex
// digits after it stays as it is.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan {

// The decoded bytes, whatever they are (the URL parser decodes user names and hosts this way).
std::string percent_decode(std::string_view input);

// The decoded bytes as text: sequences that are not valid UTF-8 become U+FFFD (asset paths).
std::string percent_decode_text(std::string_view input);

}  // namespace ostrelan
