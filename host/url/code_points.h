// Code point helpers shared by the URL parser: UTF-8 decoding with replacement, UTF-8 encoding
// and the ASCII classes the URL Standard names (case folding and hex digits come from core/ascii.h).
#pragma once
#include <string>
#include <string_view>

#include "core/ascii.h"  // ascii_lower, is_ascii_hex_digit, hex_value

namespace ostrelan::url::detail {

// Decodes UTF-8; every malformed sequence becomes U+FFFD, so decoding never fails.
std::u32string decode_utf8(std::string_view bytes);

void append_utf8(std::string& out, char32_t c);
std::string encode_utf8(std::u32string_view text);

inline bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_ascii_alphanumeric(char32_t c) { return is_ascii_alpha(c) || is_ascii_digit(c); }
inline bool is_c0_control_or_space(char32_t c) { return c <= 0x20; }
inline bool is_ascii_tab_or_newline(char32_t c) { return c == '\t' || c == '\n' || c == '\r'; }

// Code points that may not appear in an opaque host.
inline bool is_forbidden_host_code_point(char32_t c) {
  switch (c) {
    case 0x00:
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

// Those, plus C0 controls, '%' and DEL, may not appear in a domain.
inline bool is_forbidden_domain_code_point(char32_t c) {
  return is_forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

}  // namespace ostrelan::url::detail
