// Storage for tree lines: three 32-bit numbers a line in fixed-size pages, so that millions of
// lines grow without ever copying what is stored and waste at most one partly filled page. No
// line is an object of its own: a 100 MB body of ten million lines costs 120 MB here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace ostrelan::response_body {

struct StoredLine {
  std::uint32_t tag;    // depth << 4 | kind
  std::uint32_t key;    // byte offset of the key's opening quote, or kNoKey
  std::uint32_t value;  // by kind: the value's byte offset, lines to the closing line, or children
};

inline constexpr std::uint32_t kNoKey = 0xFFFFFFFF;

class LinePages {
 public:
  static constexpr std::size_t kPageBits = 16;
  static constexpr std::size_t kPageLines = std::size_t{1} << kPageBits;

  std::size_t count() const { return count_; }

  std::size_t push(StoredLine line) {
    const std::size_t n = count_++;
    if ((n >> kPageBits) >= pages_.size()) pages_.push_back(std::make_unique_for_overwrite<StoredLine[]>(kPageLines));
    pages_[n >> kPageBits][n & (kPageLines - 1)] = line;
    return n;
  }

  const StoredLine& operator[](std::size_t n) const { return pages_[n >> kPageBits][n & (kPageLines - 1)]; }
  StoredLine& operator[](std::size_t n) { return pages_[n >> kPageBits][n & (kPageLines - 1)]; }

  // The lines first..end-1.
  std::vector<StoredLine> copy_out(std::size_t first, std::size_t end) const {
    std::vector<StoredLine> out;
    out.reserve(end - first);
    for (std::size_t n = first; n < end; ++n) out.push_back((*this)[n]);
    return out;
  }

  // Overwrites lines from `at` on.
  void copy_in(std::size_t at, std::span<const StoredLine> lines) {
    for (const StoredLine& line : lines) (*this)[at++] = line;
  }

  // Forgets the lines from `count` on; pages past the new end are let go.
  void truncate(std::size_t count) {
    count_ = count;
    pages_.resize((count + kPageLines - 1) >> kPageBits);
  }

  std::size_t memory_bytes() const { return pages_.size() * kPageLines * sizeof(StoredLine); }

 private:
  std::vector<std::unique_ptr<StoredLine[]>> pages_;
  std::size_t count_ = 0;
};

}  // namespace ostrelan::response_body
