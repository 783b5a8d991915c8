// A small asset map made in the test itself: raw values compressed with Brotli, or stored as
// given to model a value that does not decompress.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "assets/asset_map.h"

namespace ostrelan::assets::testing {

class TestMap {
 public:
  TestMap() = default;
  // Each value is compressed before it is stored.
  TestMap(std::initializer_list<std::pair<std::string, std::string>> raw_entries);
  // Stores `stored` as the value of `key` without compressing it.
  TestMap& add_stored(std::string key, std::string stored);

  AssetMap map() const;

 private:
  std::vector<std::pair<std::string, std::string>> stored_;  // key, stored bytes
  mutable std::vector<PackedAsset> entries_;
};

std::string brotli_compress(const std::string& raw);

}  // namespace ostrelan::assets::testing
