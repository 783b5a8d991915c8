#include "http/header_rules.h"

#include "core/http_token.h"

namespace ostrelan::http {

bool is_valid_header_name(std::string_view name) { return is_token(name); }

bool is_valid_header_value(std::string_view value) {
  for (unsigned char c : value)
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  return true;
}

std::string visible_header_value(std::string_view raw) {
  for (unsigned char c : raw)
    if (c != '\t' && (c < 0x20 || c > 0x7e)) return "";
  return std::string(raw);
}

}  // namespace ostrelan::http
