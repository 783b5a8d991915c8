#include "response_body/object_keys.h"

#include <cstring>

namespace ostrelan::response_body {

namespace {
constexpr std::uint64_t kMaxArrayIndex = 4294967294;
}

std::optional<std::uint32_t> array_index_of(std::string_view key) {
  if (key.empty() || key.size() > 10) return std::nullopt;
  if (key[0] == '0' && key.size() > 1) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > kMaxArrayIndex) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::uint64_t hash_key(std::string_view key) {
  // Eight bytes at a time (most keys are one or two words), each word mixed in with a multiply
  // and a shift; the length goes in first, so that trailing zero bytes still count.
  std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ key.size();
  const auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 31;
  };
  std::size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, key.data() + at, 8);
    mix(word);
  }
  if (at < key.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, key.data() + at, key.size() - at);
    mix(word);
  }
  return hash;
}

}  // namespace ostrelan::response_body
