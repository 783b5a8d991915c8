// ASCII case folding and hex digits for protocol text: header names, charset labels, schemes,
// percent escapes, file extensions. These compare without regard to ASCII case and nothing
// else, so they never go through std::tolower, whose answer depends on the user's locale.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan {

// 'A'-'Z' become 'a'-'z'; every other unit (any byte or code point) is returned as it is.
template <typename Char>
constexpr Char ascii_lower(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c + ('a' - 'A')) : c;
}

std::string to_ascii_lower(std::string_view text);

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

template <typename Char>
constexpr bool is_ascii_hex_digit(Char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Hex output digits, indexed by value.
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";
inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// The value of one hex digit, or -1 when `c` is not one.
template <typename Char>
constexpr int hex_value(Char c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

}  // namespace ostrelan
