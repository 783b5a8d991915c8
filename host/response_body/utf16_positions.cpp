#include "response_body/utf16_positions.h"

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

}  // namespace ostrelan::response_body
