#include "response_body/object_keys.h"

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
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : key) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

}  // namespace ostrelan::response_body
