// Looking for any of a few bytes in a large text, the inner loop of the body search: sixteen bytes
// at a time with SSE2 where the machine has it (every x86-64), one at a time elsewhere. Inline, as
// it runs once per string of a JSON text, where a call to memchr costs more than the look.
#pragma once
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrelan::response_body {

class ByteScanner {
 public:
  ByteScanner() = default;
  explicit ByteScanner(const std::vector<unsigned char>& bytes) {
    for (unsigned char b : bytes) {
      if (!table_[b]) wanted_.push_back(b);
      table_[b] = true;
    }
  }

  // The first position in [from, to) holding one of the bytes, or npos.
  std::size_t find(const unsigned char* text, std::size_t from, std::size_t to) const {
    if (wanted_.size() == 1) {
      const void* found = std::memchr(text + from, wanted_[0], to - from);
      return found ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - text) : npos;
    }
    std::size_t at = from;
#if defined(__SSE2__)
    if (wanted_.size() >= 2 && wanted_.size() <= 4) {
      const __m128i first = _mm_set1_epi8(static_cast<char>(wanted_[0]));
      const __m128i second = _mm_set1_epi8(static_cast<char>(wanted_[1]));
      const __m128i third = _mm_set1_epi8(static_cast<char>(wanted_[wanted_.size() > 2 ? 2 : 1]));
      const __m128i fourth = _mm_set1_epi8(static_cast<char>(wanted_[wanted_.size() > 3 ? 3 : 1]));
      for (; at + 16 <= to; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, second)),
                                          _mm_or_si128(_mm_cmpeq_epi8(block, third), _mm_cmpeq_epi8(block, fourth)));
        if (const int mask = _mm_movemask_epi8(hits)) return at + static_cast<std::size_t>(__builtin_ctz(mask));
      }
    }
#endif
    for (; at < to; ++at)
      if (table_[text[at]]) return at;
    return npos;
  }

  bool empty() const { return wanted_.empty(); }
  const std::vector<unsigned char>& bytes() const { return wanted_; }

  static constexpr std::size_t npos = std::string_view::npos;

 private:
  std::array<bool, 256> table_{};
  std::vector<unsigned char> wanted_;
};

// The first `byte` in [from, to) of `text`, or npos.
inline std::size_t find_byte(std::string_view text, char byte, std::size_t from) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(byte);
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
    if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)))
      return at + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; at < text.size(); ++at)
    if (text[at] == byte) return at;
  return std::string_view::npos;
}

}  // namespace ostrelan::response_body
