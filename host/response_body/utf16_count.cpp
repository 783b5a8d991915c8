#include "response_body/utf16_count.h"

#include <cstdint>
#include <cstring>

namespace ostrelan::response_body {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// How many bytes of `word` have bit 7 set, when no other bit is (a multiply adds the eight bytes
// up in the top one; a popcount instruction is not there on every x86-64).
std::size_t high_bits(std::uint64_t word) {
  return static_cast<std::size_t>(((word >> 7) * 0x0101010101010101ULL) >> 56);
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool is_four_byte_lead(unsigned char byte) { return byte >= 0xF0; }

}  // namespace

std::size_t utf16_count(std::string_view valid_utf8) {
  // Eight bytes at a time: every byte but a continuation byte starts a unit, and a 4-byte lead
  // starts two. Bit 7 of each byte of the masks below says which bytes are which.
  const char* data = valid_utf8.data();
  const std::size_t size = valid_utf8.size();
  std::size_t units = 0;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + at, 8);
    if ((word & kHighBits) == 0) {
      units += 8;
      continue;
    }
    const std::uint64_t continuation = word & ~(word << 1) & kHighBits;
    const std::uint64_t four_byte_lead = word & (word << 1) & (word << 2) & (word << 3) & kHighBits;
    units += 8 - high_bits(continuation) + high_bits(four_byte_lead);
  }
  for (; at < size; ++at) {
    const auto byte = static_cast<unsigned char>(data[at]);
    if (!is_continuation(byte)) units += is_four_byte_lead(byte) ? 2 : 1;
  }
  return units;
}

}  // namespace ostrelan::response_body
