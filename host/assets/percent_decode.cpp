/*
 * Percent-decodes a path byte by byte into a buffer, then hands the bytes to to_valid_utf8 so the
 * result is text.
 */
#include "assets/percent_decode.h"

#include "core/utf8.h"

namespace ostrelan::assets {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percent_decode(std::string_view input) {
  std::string bytes;
  bytes.reserve(input.size());
  for (size_t i = 0; i < input.size(); ++i) {
    int high = -1, low = -1;
    // Two characters must follow the "%": "a%2Fb" gives "a/b", while "%4" or "%zz" is copied
    // unchanged.
    if (input[i] == '%' && i + 2 < input.size()) {
      high = hex_value(input[i + 1]);
      low = hex_value(input[i + 2]);
    }
    if (high >= 0 && low >= 0) {
      bytes.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      bytes.push_back(input[i]);
    }
  }
  return to_valid_utf8(bytes);
}

}  // namespace ostrelan::assets
