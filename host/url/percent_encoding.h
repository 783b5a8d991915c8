// The URL Standard's percent-encode sets and UTF-8 percent-encoding of one code point
// (decoding is core/percent_decode.h).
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

}  // namespace ostrelan::url::detail
