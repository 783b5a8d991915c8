#include "http/basic_auth.h"

#include <glib.h>

namespace ostrelan::http {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    int hi = -1, lo = -1;
    if (text[i] == '%' && i + 2 < text.size()) {
      hi = hex_value(text[i + 1]);
      lo = hex_value(text[i + 2]);
    }
    if (hi >= 0 && lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];  // a '%' not followed by two hex digits stays as written
    }
  }
  return out;
}

std::optional<std::string> basic_authorization(const url::Url& u) {
  if (u.username.empty() && u.password.empty()) return std::nullopt;
  std::string pair = percent_decode(u.username) + ":" + percent_decode(u.password);
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(pair.data()), pair.size());
  std::string header = std::string("Basic ") + encoded;
  g_free(encoded);
  return header;
}

}  // namespace ostrelan::http
