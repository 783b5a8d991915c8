// Legacy single-byte encodings, x-user-defined and replacement. Bytes below 0x80 are ASCII in
// all of them; the upper half goes through the encoding's index (tables/single_byte_tables.inc).
#include <array>
#include <cstdint>
#include <iterator>

#include "http/encoding/decoders.h"
#include "http/encoding/utf8_writer.h"

namespace ostrelan::encoding::detail {
namespace {

struct SingleByteTable {
  std::string_view encoding;
  std::array<char16_t, 128> upper_half;  // 0 where the byte maps to nothing
};

constexpr SingleByteTable kTables[] = {
#include "http/encoding/tables/single_byte_tables.inc"
};

}  // namespace

bool decode_single_byte(std::string_view encoding, std::string_view bytes, std::string& out) {
  const SingleByteTable* table = nullptr;
  for (const auto& candidate : kTables) {
    if (candidate.encoding == encoding) {
      table = &candidate;
      break;
    }
  }
  if (table == nullptr) return false;
  out.reserve(out.size() + bytes.size() * 2);
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<std::uint8_t>(bytes[i++]);
    if (byte < 0x80) {
      copy_ascii_run(bytes, i, out);
    } else if (const char16_t cp = table->upper_half[byte - 0x80]; cp != 0) {
      append_utf8(out, cp);
    } else {
      append_replacement(out);
    }
  }
  return true;
}

void decode_x_user_defined(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + bytes.size() * 3);
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<std::uint8_t>(bytes[i++]);
    if (byte < 0x80) {
      copy_ascii_run(bytes, i, out);
    } else {
      append_utf8(out, 0xF780 + byte - 0x80);
    }
  }
}

void decode_replacement(std::string_view bytes, std::string& out) {
  // The encoding stands for ones that cannot be decoded safely: any content is one error.
  if (!bytes.empty()) append_replacement(out);
}

}  // namespace ostrelan::encoding::detail
