// UTF-16LE/BE: a lone surrogate or an odd trailing byte becomes U+FFFD; a lead surrogate followed
// by something other than a trail surrogate gives U+FFFD and that code unit is read again.
#include <cstdint>

#include "http/encoding/decoders.h"
#include "http/encoding/utf8_writer.h"

namespace ostrelan::encoding::detail {

void decode_utf16(std::string_view bytes, bool big_endian, std::string& out) {
  out.reserve(out.size() + bytes.size() + bytes.size() / 2);
  char32_t lead_surrogate = 0;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i + 1 < n) {
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    const auto b1 = static_cast<std::uint8_t>(bytes[i + 1]);
    const char32_t unit = big_endian ? (b0 << 8) | b1 : (b1 << 8) | b0;
    if (lead_surrogate != 0) {
      const char32_t lead = lead_surrogate;
      lead_surrogate = 0;
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        append_utf8(out, 0x10000 + ((lead - 0xD800) << 10) + (unit - 0xDC00));
        i += 2;
      } else {
        append_replacement(out);  // and read this unit again
      }
      continue;
    }
    i += 2;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      lead_surrogate = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      append_replacement(out);
    } else {
      append_utf8(out, unit);
    }
  }
  // A pending lead surrogate and an odd last byte end the input as one error together.
  if (lead_surrogate != 0 || i < n) append_replacement(out);
}

}  // namespace ostrelan::encoding::detail
