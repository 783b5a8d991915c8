// The read-only map from asset key to stored bytes. Values stay compressed; every look-up
// decompresses again, and a value that does not decompress counts as missing.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/packaged_assets.h"

namespace ostrelan::assets {

class AssetMap {
 public:
  explicit AssetMap(std::span<const PackedAsset> entries) : entries_(entries) {}

  // The map compiled into the program.
  static const AssetMap& packaged();

  std::optional<std::string> get(std::string_view key) const;
  bool contains(std::string_view key) const;
  std::vector<std::string_view> keys() const;

 private:
  const PackedAsset* find(std::string_view key) const;

  std::span<const PackedAsset> entries_;
};

}  // namespace ostrelan::assets
