// Decompresses one complete Brotli stream; nothing on a corrupt, truncated or oversized stream.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace ostrelan::assets {

inline constexpr std::size_t kMaxDecodedAssetSize = 256u << 20;

std::optional<std::string> brotli_decode(std::span<const unsigned char> compressed,
                                         std::size_t max_size = kMaxDecodedAssetSize);

}  // namespace ostrelan::assets
