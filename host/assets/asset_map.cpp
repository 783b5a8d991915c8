/*
 * Looks keys up by exact match in a span of PackedAsset entries, decoding an entry's Brotli bytes
 * on every get. packaged() builds one map over packaged_assets() on first use.
 */
#include "assets/asset_map.h"

#include "assets/brotli_decode.h"

namespace ostrelan::assets {

const AssetMap& AssetMap::packaged() {
  static const AssetMap map(packaged_assets());
  return map;
}

// A handful of entries: a linear scan is as fast as any index.
const PackedAsset* AssetMap::find(std::string_view key) const {
  for (const PackedAsset& entry : entries_) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

std::optional<std::string> AssetMap::get(std::string_view key) const {
  const PackedAsset* entry = find(key);
  if (!entry) return std::nullopt;
  // A decode failure also yields nullopt, indistinguishable from an absent key.
  return brotli_decode({entry->data, entry->size});
}

bool AssetMap::contains(std::string_view key) const { return find(key) != nullptr; }

std::vector<std::string_view> AssetMap::keys() const {
  std::vector<std::string_view> result;
  result.reserve(entries_.size());
  // The views point into the entries' keys and stay valid as long as those do.
  for (const PackedAsset& entry : entries_) result.push_back(entry.key);
  return result;
}

}  // namespace ostrelan::assets
