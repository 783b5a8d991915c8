// JSON tokens read straight out of UTF-8 text, by the rules JSON.parse applies to the same text
// read as UTF-16 (the page's ui/core/jsonText does the same on its side): a string may hold any
// character but a raw control character, and only the escapes \" \\ \/ \b \f \n \r \t \uXXXX;
// numbers follow the JSON grammar. A string's bytes must also be well-formed UTF-8, so a text the
// tree accepts is known to be valid UTF-8 throughout (outside strings only ASCII is JSON).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ostrelan::response_body {

inline constexpr std::size_t kNotJson = std::string_view::npos;

struct StringToken {
  std::size_t end = kNotJson;   // past the closing quote; kNotJson where JSON.parse rejects it
  std::size_t utf16_units = 0;  // the token as written, both quotes included
  bool has_escape = false;
};

// The string token whose opening quote is at `quote`.
StringToken read_string(std::string_view text, std::size_t quote);

// Past the closing quote of a string token already found valid, opening at `quote`.
std::size_t valid_string_end(std::string_view text, std::size_t quote);

// Past the number that starts at `start`, or kNotJson where none does or it breaks the grammar
// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?.
std::size_t number_end(std::string_view text, std::size_t start);

// The value of a valid string token (quotes included) as WTF-8: UTF-8, except that an escaped
// surrogate without its partner is written as the three bytes of its code unit. Two tokens decode
// to the same bytes exactly when the strings JSON.parse makes of them are equal, which UTF-8
// alone could not tell for lone surrogates.
std::string decode_string(std::string_view token);

// How many UTF-16 units `text` (UTF-8) is: one per character, two for those past U+FFFF.
std::size_t utf16_units(std::string_view text);

}  // namespace ostrelan::response_body
