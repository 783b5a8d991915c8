/*
 * Checks request headers the caller gives and filters response header values. Names must be
 * tokens, values hold no control byte but TAB, and framing_error refuses any Transfer-Encoding or
 * a Content-Length that differs from the body's length.
 */
#include "http/header_rules.h"

#include "core/ascii.h"
#include "core/http_token.h"
#include "http/error_text.h"

namespace ostrelan::http {

bool is_valid_header_name(std::string_view name) { return is_token(name); }

bool is_valid_header_value(std::string_view value) {
  for (unsigned char c : value)
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  return true;
}

std::string_view trim_ows(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<std::string> framing_error(const HeaderList& headers, std::uint64_t length) {
  for (const auto& [name, value] : headers) {
    if (equals_ignoring_ascii_case(name, "transfer-encoding")) return std::string(errors::kTransferEncodingGiven);
    if (!equals_ignoring_ascii_case(name, "content-length")) continue;
    std::string_view given = trim_ows(value);
    // The comparison is of decimal text, so "010" for a 10-byte body is refused. Every
    // Content-Length header is checked, so duplicates must all match.
    if (given != std::to_string(length)) return errors::content_length_mismatch(given, length);
  }
  return std::nullopt;
}

std::string visible_header_value(std::string_view raw) {
  // Any byte above 0x7E, UTF-8 included, blanks the whole value.
  for (unsigned char c : raw)
    if (c != '\t' && (c < 0x20 || c > 0x7e)) return "";
  return std::string(raw);
}

}  // namespace ostrelan::http
