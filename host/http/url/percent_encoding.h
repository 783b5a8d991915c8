// The URL Standard's percent-encode sets, UTF-8 percent-encoding of one code point and
// percent-decoding of bytes.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan::url::detail {

enum class EncodeSet {
  c0_control,
  fragment,
  query,
  special_query,
  path,
  userinfo,
};

bool in_encode_set(char32_t c, EncodeSet set);

// Appends `c` to `out`: as its UTF-8 bytes, each written %XX, when `c` is in `set`, else as is.
void append_percent_encoded(std::string& out, char32_t c, EncodeSet set);

// Replaces every "%XX" (two hex digits) with its byte; other bytes are kept.
std::string percent_decode(std::string_view input);

}  // namespace ostrelan::url::detail
