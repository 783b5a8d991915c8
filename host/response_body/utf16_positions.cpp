#include "response_body/utf16_positions.h"

#include <algorithm>

#include "response_body/json_tokens.h"

namespace ostrelan::response_body {

Utf16Positions::Utf16Positions(std::string_view text) : text_(text) {
  checkpoints_.reserve(text.size() / kBlockBytes + 1);
  std::uint64_t units = 0;
  for (std::size_t block = 0; block <= text.size(); block += kBlockBytes) {
    checkpoints_.push_back(units);
    units += utf16_units(text.substr(block, kBlockBytes));
  }
}

std::uint64_t Utf16Positions::at(std::size_t byte) const {
  const std::size_t block = byte / kBlockBytes;
  const std::size_t start = block * kBlockBytes;
  return checkpoints_[block] + utf16_units(text_.substr(start, byte - start));
}

std::size_t Utf16Positions::byte_at(std::uint64_t units) const {
  // The last block that starts at or before the offset, then its bytes one character at a time.
  auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), units);
  const std::size_t block =
      after == checkpoints_.begin() ? 0 : static_cast<std::size_t>(after - checkpoints_.begin()) - 1;
  std::size_t byte = block * kBlockBytes;
  std::uint64_t at = checkpoints_[block];
  for (; byte < text_.size(); ++byte) {
    const auto c = static_cast<unsigned char>(text_[byte]);
    if ((c & 0xC0) == 0x80) continue;  // a block may start inside a character
    const std::uint64_t width = c >= 0xF0 ? 2 : 1;
    if (at + width > units) break;
    at += width;
  }
  return byte;
}

}  // namespace ostrelan::response_body
