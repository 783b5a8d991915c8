// EUC-JP: ASCII; 0x8E + byte for half-width katakana; a JIS X 0208 pair; or 0x8F + a JIS X 0212
// pair.
#include <cstdint>

#include "http/encoding/decoders.h"
#include "http/encoding/indexes.h"
#include "http/encoding/utf8_writer.h"

namespace ostrelan::encoding::detail {

void decode_euc_jp(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + bytes.size() * 3 / 2);
  std::uint8_t lead = 0;
  bool jis0212 = false;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  // lead is 0 when no sequence is pending, 0x8E or 0x8F after a prefix byte, or the first byte of
  // a two-byte pair; jis0212 marks that the pair followed 0x8F.
  while (i < n) {
    const auto byte = static_cast<std::uint8_t>(bytes[i++]);
    if (lead == 0x8E && byte >= 0xA1 && byte <= 0xDF) {
      lead = 0;
      // For example, 0x8E 0xB1 gives 0xFF61 - 0xA1 + 0xB1 = U+FF71.
      append_utf8(out, 0xFF61 - 0xA1 + byte);
      continue;
    }
    if (lead == 0x8F && byte >= 0xA1 && byte <= 0xFE) {
      jis0212 = true;
      // The byte after 0x8F becomes the lead of the pair, and the flag sends the pair to the JIS X
      // 0212 index.
      lead = byte;
      continue;
    }
    if (lead != 0) {
      const std::uint8_t l = lead;
      lead = 0;
      char32_t cp = 0;
      if (l >= 0xA1 && l <= 0xFE && byte >= 0xA1 && byte <= 0xFE) {
        // For example, lead 0xB0 and trail 0xA1 give (0xB0 - 0xA1) * 94 + 0 = 1410.
        const std::uint32_t pointer = (l - 0xA1) * 94 + byte - 0xA1;
        cp = jis0212 ? index_jis0212(pointer) : index_jis0208(pointer);
      }
      jis0212 = false;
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
    } else if (byte == 0x8E || byte == 0x8F || (byte >= 0xA1 && byte <= 0xFE)) {
      lead = byte;
    } else {
      append_replacement(out);
    }
  }
  // A sequence cut off by the end of input yields one U+FFFD, however many of its bytes were read.
  if (lead != 0) append_replacement(out);
}

}  // namespace ostrelan::encoding::detail
