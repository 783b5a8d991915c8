// gb18030 (and GBK, which shares its decoder): one byte for ASCII and 0x80 (euro sign), two
// bytes through the gb18030 index, four bytes through the ranges index.
#include <cstdint>

#include "http/encoding/decoders.h"
#include "http/encoding/indexes.h"
#include "http/encoding/utf8_writer.h"

namespace ostrelan::encoding::detail {

void decode_gb18030(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + bytes.size() * 3 / 2);
  std::uint8_t first = 0, second = 0, third = 0;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto byte = static_cast<std::uint8_t>(bytes[i++]);
    if (third != 0) {
      if (byte < 0x30 || byte > 0x39) {
        // Read the second, third and this byte again.
        i -= 3;
        first = second = third = 0;
        append_replacement(out);
        continue;
      }
      const std::uint32_t pointer = (((first - 0x81) * 10 + second - 0x30) * 126 + third - 0x81) * 10 + byte - 0x30;
      first = second = third = 0;
      const char32_t cp = index_gb18030_ranges(pointer);
      if (cp == 0) {
        append_replacement(out);
      } else {
        append_utf8(out, cp);
      }
      continue;
    }
    if (second != 0) {
      if (byte >= 0x81 && byte <= 0xFE) {
        third = byte;
        continue;
      }
      // Read the second and this byte again.
      i -= 2;
      first = second = 0;
      append_replacement(out);
      continue;
    }
    if (first != 0) {
      if (byte >= 0x30 && byte <= 0x39) {
        second = byte;
        continue;
      }
      const std::uint8_t lead = first;
      first = 0;
      char32_t cp = 0;
      if ((byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE)) {
        const std::uint8_t offset = byte < 0x7F ? 0x40 : 0x41;
        cp = index_gb18030((lead - 0x81) * 190 + (byte - offset));
      }
      if (cp != 0) {
        append_utf8(out, cp);
        continue;
      }
      if (byte < 0x80) --i;  // an ASCII byte is read again
      append_replacement(out);
      continue;
    }
    if (byte < 0x80) {
      copy_ascii_run(bytes, i, out);
    } else if (byte == 0x80) {
      append_utf8(out, 0x20AC);
    } else if (byte <= 0xFE) {
      first = byte;
    } else {
      append_replacement(out);
    }
  }
  if (first != 0 || second != 0 || third != 0) append_replacement(out);
}

}  // namespace ostrelan::encoding::detail
