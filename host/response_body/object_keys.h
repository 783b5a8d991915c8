// Object keys as JSON.parse orders them: array-index keys ("0", "17"; no sign, no leading zero,
// below 2^32 - 1) come first in numeric order, the others in order of first appearance, and a
// repeated key keeps its first place with its last value. Keys here are decoded (WTF-8, see
// decode_string), so "\u0031" is the index key "1".
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrelan::response_body {

// The index a key names, or nullopt when it is not an array-index key.
std::optional<std::uint32_t> array_index_of(std::string_view key);

// Whether a key is an array-index key; most keys are told at their first byte.
inline bool is_array_index_key(std::string_view key) {
  return !key.empty() && key[0] >= '0' && key[0] <= '9' && array_index_of(key).has_value();
}

// A 64-bit hash of the key's bytes: only used to spot the few objects whose keys may repeat.
std::uint64_t hash_key(std::string_view key);

}  // namespace ostrelan::response_body
