// Byte offsets in UTF-8 text turned into the page's offsets, in UTF-16 code units of the same
// text (what its `text.length` and `charCodeAt` count). A table holds the UTF-16 count at every
// 4 KiB of bytes, so an offset costs one look-up and a count of at most 4 KiB.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ostrelan::response_body {

class Utf16Positions {
 public:
  static constexpr std::size_t kBlockBytes = 4096;

  // `text` must stay where it is for as long as this is asked.
  explicit Utf16Positions(std::string_view text);

  // The UTF-16 offset of the character that starts at `byte` (or of the end, at text.size()).
  std::uint64_t at(std::size_t byte) const;
  std::uint64_t length() const { return at(text_.size()); }
  // The other way: the byte where the character at UTF-16 offset `units` starts (the text's size
  // past the end; inside a pair's two units, the pair's first byte).
  std::size_t byte_at(std::uint64_t units) const;
  std::size_t memory_bytes() const { return checkpoints_.capacity() * sizeof(std::uint64_t); }

 private:
  std::string_view text_;
  std::vector<std::uint64_t> checkpoints_;  // UTF-16 units before byte k * kBlockBytes
};

}  // namespace ostrelan::response_body
