// The charset parameter of a Content-Type value, parsed as a MIME type the way browsers do:
// type "/" subtype, then ";"-separated parameters whose values may be quoted strings. A value
// that does not parse has no charset; of repeated charset parameters the first one counts.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/ascii.h"
#include "core/http_token.h"
#include "http/encoding/body_decoder.h"

namespace ostrelan::encoding {
namespace {

bool is_http_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim_trailing_whitespace(std::string_view s) {
  while (!s.empty() && is_http_whitespace(s.back())) s.remove_suffix(1);
  return s;
}

// A quoted string starting at `pos` (which holds '"'): the unescaped value; `pos` ends past the
// closing quote, or at the end when the quote is never closed.
std::string collect_quoted_string(std::string_view s, std::size_t& pos) {
  std::string value;
  ++pos;
  while (pos < s.size()) {
    const char c = s[pos++];
    if (c == '"') break;
    if (c == '\\') {
      if (pos >= s.size()) {
        value.push_back('\\');
        break;
      }
      value.push_back(s[pos++]);
    } else {
      value.push_back(c);
    }
  }
  return value;
}

}  // namespace

std::optional<std::string> charset_from_content_type(std::string_view content_type) {
  for (const char c : content_type) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte != '\t' && (byte < 0x20 || byte > 0x7E)) return std::nullopt;
  }
  std::string_view s = content_type;
  while (!s.empty() && is_http_whitespace(s.front())) s.remove_prefix(1);
  s = trim_trailing_whitespace(s);

  const std::size_t slash = s.find('/');
  if (slash == std::string_view::npos || !is_token(s.substr(0, slash))) return std::nullopt;
  std::size_t pos = slash + 1;
  const std::size_t subtype_end = std::min(s.find(';', pos), s.size());
  if (!is_token(trim_trailing_whitespace(s.substr(pos, subtype_end - pos)))) return std::nullopt;
  pos = subtype_end;

  // Every byte already passed the check above, so every parameter value is acceptable.
  while (pos < s.size()) {
    ++pos;  // past ';'
    while (pos < s.size() && is_http_whitespace(s[pos])) ++pos;
    const std::size_t name_start = pos;
    while (pos < s.size() && s[pos] != ';' && s[pos] != '=') ++pos;
    const std::string_view name = s.substr(name_start, pos - name_start);
    if (pos < s.size()) {
      if (s[pos] == ';') continue;
      ++pos;  // past '='
    }
    if (pos >= s.size()) break;
    std::string value;
    if (s[pos] == '"') {
      value = collect_quoted_string(s, pos);
      while (pos < s.size() && s[pos] != ';') ++pos;
    } else {
      const std::size_t value_start = pos;
      while (pos < s.size() && s[pos] != ';') ++pos;
      value = std::string(trim_trailing_whitespace(s.substr(value_start, pos - value_start)));
      if (value.empty()) continue;
    }
    // Parameters after the first charset cannot change it, so the first valid one decides.
    if (is_token(name) && equals_ignoring_ascii_case(name, "charset")) return value;
  }
  return std::nullopt;
}

}  // namespace ostrelan::encoding
