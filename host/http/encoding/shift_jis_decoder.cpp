// Shift_JIS: ASCII and 0x80 as themselves, 0xA1-0xDF half-width katakana, otherwise a lead and a
// trail byte through the JIS X 0208 index (with its user-defined area going to the PUA).
#include <cstdint>

#include "http/encoding/decoders.h"
#include "http/encoding/indexes.h"
#include "http/encoding/utf8_writer.h"

namespace ostrelan::encoding::detail {

void decode_shift_jis(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + bytes.size() * 3 / 2);
  std::uint8_t lead = 0;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto byte = static_cast<std::uint8_t>(bytes[i++]);
    if (lead != 0) {
      const std::uint8_t l = lead;
      lead = 0;
      if ((byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC)) {
        const std::uint8_t offset = byte < 0x7F ? 0x40 : 0x41;
        const std::uint8_t lead_offset = l < 0xA0 ? 0x81 : 0xC1;
        const std::uint32_t pointer = (l - lead_offset) * 188 + byte - offset;
        if (pointer >= 8836 && pointer <= 10715) {
          append_utf8(out, 0xE000 - 8836 + pointer);
          continue;
        }
        if (const char32_t cp = index_jis0208(pointer); cp != 0) {
          append_utf8(out, cp);
          continue;
        }
      }
      if (byte < 0x80) --i;  // an ASCII byte is read again
      append_replacement(out);
      continue;
    }
    if (byte < 0x80) {
      copy_ascii_run(bytes, i, out);
    } else if (byte == 0x80) {
      append_utf8(out, 0x80);
    } else if (byte >= 0xA1 && byte <= 0xDF) {
      append_utf8(out, 0xFF61 - 0xA1 + byte);
    } else if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
      lead = byte;
    } else {
      append_replacement(out);
    }
  }
  if (lead != 0) append_replacement(out);
}

}  // namespace ostrelan::encoding::detail
