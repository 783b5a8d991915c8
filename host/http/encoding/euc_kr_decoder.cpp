// EUC-KR (the Windows 949 superset): ASCII, or a lead byte 0x81-0xFE and a trail byte
// 0x41-0xFE through the EUC-KR index.
#include <cstdint>

#include "http/encoding/decoders.h"
#include "http/encoding/indexes.h"
#include "http/encoding/utf8_writer.h"

namespace ostrelan::encoding::detail {

void decode_euc_kr(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + bytes.size() * 3 / 2);
  std::uint8_t lead = 0;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto byte = static_cast<std::uint8_t>(bytes[i++]);
    if (lead != 0) {
      const std::uint8_t l = lead;
      lead = 0;
      if (byte >= 0x41 && byte <= 0xFE) {
        if (const char32_t cp = index_euc_kr((l - 0x81) * 190 + (byte - 0x41)); cp != 0) {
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
