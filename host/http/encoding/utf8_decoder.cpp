// UTF-8 with the Encoding Standard's error handling: each maximal subpart of an ill-formed
// sequence becomes one U+FFFD, and the byte that broke a sequence is read again.
#include <cstdint>

#include "http/encoding/decoders.h"
#include "http/encoding/utf8_writer.h"

namespace ostrelan::encoding::detail {

void decode_utf8(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + bytes.size());
  char32_t code_point = 0;
  int needed = 0;
  int seen = 0;
  std::uint8_t lower = 0x80;
  std::uint8_t upper = 0xBF;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (needed == 0) {
      ++i;
      if (byte < 0x80) {
        copy_ascii_run(bytes, i, out);
      } else if (byte >= 0xC2 && byte <= 0xDF) {
        needed = 1;
        code_point = byte & 0x1F;
      } else if (byte >= 0xE0 && byte <= 0xEF) {
        if (byte == 0xE0) lower = 0xA0;
        if (byte == 0xED) upper = 0x9F;
        needed = 2;
        code_point = byte & 0x0F;
      } else if (byte >= 0xF0 && byte <= 0xF4) {
        if (byte == 0xF0) lower = 0x90;
        if (byte == 0xF4) upper = 0x8F;
        needed = 3;
        code_point = byte & 0x07;
      } else {
        append_replacement(out);
      }
      continue;
    }
    if (byte < lower || byte > upper) {
      // The sequence so far is a maximal subpart; the offending byte starts afresh.
      code_point = 0;
      needed = seen = 0;
      lower = 0x80;
      upper = 0xBF;
      append_replacement(out);
      continue;
    }
    ++i;
    lower = 0x80;
    upper = 0xBF;
    code_point = (code_point << 6) | (byte & 0x3F);
    if (++seen == needed) {
      append_utf8(out, code_point);
      code_point = 0;
      needed = seen = 0;
    }
  }
  if (needed != 0) append_replacement(out);
}

}  // namespace ostrelan::encoding::detail
