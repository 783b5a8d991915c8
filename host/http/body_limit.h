// The most response body one call holds in memory. Far above what the interface shows (100 MB
// bodies must still work), far below what would take the machine down; a body that passes it
// ends the call with an error naming the limit.
#pragma once
#include <cstddef>

namespace ostrelan::http {

inline constexpr std::size_t kMaxBodyMiB = 256;
inline constexpr std::size_t kMaxBodyBytes = kMaxBodyMiB << 20;

}  // namespace ostrelan::http
