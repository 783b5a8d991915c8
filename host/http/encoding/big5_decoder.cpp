// Big5 (with the HKSCS extensions of the Big5 index): ASCII, or a lead byte 0x81-0xFE and a
// trail byte; four pointers stand for a letter plus a combining mark.
#include <cstdint>

#include "http/encoding/decoders.h"
#include "http/encoding/indexes.h"
#include "http/encoding/utf8_writer.h"

namespace ostrelan::encoding::detail {

void decode_big5(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + bytes.size() * 3 / 2);
  std::uint8_t lead = 0;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto byte = static_cast<std::uint8_t>(bytes[i++]);
    if (lead != 0) {
      const std::uint8_t l = lead;
      lead = 0;
      if ((byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE)) {
        const std::uint8_t offset = byte < 0x7F ? 0x40 : 0x62;
        const std::uint32_t pointer = (l - 0x81) * 157 + (byte - offset);
        switch (pointer) {
          case 1133:
            append_utf8(out, 0x00CA);
            append_utf8(out, 0x0304);
            continue;
          case 1135:
            append_utf8(out, 0x00CA);
            append_utf8(out, 0x030C);
            continue;
          case 1164:
            append_utf8(out, 0x00EA);
            append_utf8(out, 0x0304);
            continue;
          case 1166:
            append_utf8(out, 0x00EA);
            append_utf8(out, 0x030C);
            continue;
          default:
            break;
        }
        if (const char32_t cp = index_big5(pointer); cp != 0) {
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
    } else if (byte >= 0x81 && byte <= 0xFE) {
      lead = byte;
    } else {
      append_replacement(out);
    }
  }
  if (lead != 0) append_replacement(out);
}

}  // namespace ostrelan::encoding::detail
