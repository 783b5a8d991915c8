// Strict UTF-8 checks shared by every module that must hand text on as valid UTF-8 (JSON
// answers, asset paths, database text, response bodies): no overlong forms, no surrogates,
// nothing above U+10FFFF.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan {

bool is_valid_utf8(std::string_view text);

// `text` with each maximal ill-formed subsequence replaced by U+FFFD (the Unicode recommended
// practice, also what the WHATWG UTF-8 decoder does).
std::string to_valid_utf8(std::string_view text);

// Appends `text` to `out` with the same replacement; text that is already valid is copied in one
// go. This is also the WHATWG UTF-8 decoder, so the body decoder uses it as it is.
void append_valid_utf8(std::string_view text, std::string& out);

}  // namespace ostrelan
