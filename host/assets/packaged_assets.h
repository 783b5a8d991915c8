// The packaged interface files as the build stores them: each key with its Brotli-compressed
// bytes. The definition is generated at build time from the interface build and assets/.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace ostrelan::assets {

struct PackedAsset {
  std::string_view key;       // "/index.html", "/assets/index-C8U66rNh.js", ...
  const unsigned char* data;  // Brotli stream
  std::size_t size;
};

std::span<const PackedAsset> packaged_assets();

}  // namespace ostrelan::assets
