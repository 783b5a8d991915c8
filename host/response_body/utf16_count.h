// How many UTF-16 code units valid UTF-8 text is in the page, which indexes its strings by them:
// one per character, two for a character beyond the BMP (a 4-byte sequence).
#pragma once
#include <cstddef>
#include <string_view>

namespace ostrelan::response_body {

std::size_t utf16_count(std::string_view valid_utf8);

}  // namespace ostrelan::response_body
