// Storage for tree lines: three 32-bit numbers a line in fixed-size pages, so that millions of
// lines grow without ever copying what is stored and waste at most one partly filled page. No
// line is an object of its own: a 100 MB body of 7.5 million lines costs 90 MB here.
#pragma once
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <new>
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
  // A page is 2 MiB, aligned as such, so that the kernel may back it with one huge page (asked
  // for with madvise where transparent huge pages are on request): the lines of a 100 MB body
  // then cost some 45 page faults rather than 22,000, which took half the build's time. The first
  // page is not asked for one, so that a small body's few lines take only the memory they touch.
  static constexpr std::size_t kPageBytes = std::size_t{2} << 20;
  static constexpr std::size_t kPageLines = kPageBytes / sizeof(StoredLine);

  std::size_t count() const { return count_; }

  std::size_t push(StoredLine line) {
    const std::size_t n = count_++;
    if (n / kPageLines >= pages_.size()) pages_.push_back(new_page(!pages_.empty()));
    pages_[n / kPageLines][n % kPageLines] = line;
    return n;
  }

  const StoredLine& operator[](std::size_t n) const { return pages_[n / kPageLines][n % kPageLines]; }
  StoredLine& operator[](std::size_t n) { return pages_[n / kPageLines][n % kPageLines]; }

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
    pages_.resize((count + kPageLines - 1) / kPageLines);
  }

  // What the lines hold in memory: the first page as far as it is used, the others whole.
  std::size_t memory_bytes() const {
    if (pages_.size() > 1) return pages_.size() * kPageBytes;
    constexpr std::size_t kSmallPage = 4096;
    return (count_ * sizeof(StoredLine) + kSmallPage - 1) / kSmallPage * kSmallPage;
  }

 private:
  struct FreePage {
    void operator()(StoredLine* page) const { std::free(page); }
  };
  using Page = std::unique_ptr<StoredLine[], FreePage>;

  static Page new_page(bool huge) {
    void* memory = std::aligned_alloc(kPageBytes, kPageBytes);
    if (!memory) throw std::bad_alloc();
    if (huge) ::madvise(memory, kPageBytes, MADV_HUGEPAGE);  // a hint: where it is not taken, all still works
    return Page(static_cast<StoredLine*>(memory));
  }

  std::vector<Page> pages_;
  std::size_t count_ = 0;
};

}  // namespace ostrelan::response_body
