/*
 * Builds asset maps for tests from key/byte pairs, compressed with Brotli by the list constructor
 * or kept raw by add_stored. map() rebuilds entries_ from stored_ each time and wraps them in an
 * AssetMap, so entries added later appear only after another call.
 */
#include "test_map.h"

#include <brotli/encode.h>

#include <stdexcept>

namespace ostrelan::assets::testing {

std::string brotli_compress(const std::string& raw) {
  size_t size = BrotliEncoderMaxCompressedSize(raw.size());
  // If the bound function returns 0, the input size plus 64 is used as the buffer size instead.
  if (size == 0) size = raw.size() + 64;
  std::string out(size, '\0');
  // Quality 5, with the default window and generic mode; on success size is overwritten with the
  // real output length.
  if (!BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                             reinterpret_cast<const uint8_t*>(raw.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("Brotli compression failed");
  }
  // The output is trimmed to the compressed length that the encoder reported.
  out.resize(size);
  return out;
}

TestMap::TestMap(std::initializer_list<std::pair<std::string, std::string>> raw_entries) {
  // Each raw value is compressed once, here, so map() only points at the stored bytes.
  for (const auto& [key, raw] : raw_entries) stored_.emplace_back(key, brotli_compress(raw));
}

TestMap& TestMap::add_stored(std::string key, std::string stored) {
  stored_.emplace_back(std::move(key), std::move(stored));
  return *this;
}

AssetMap TestMap::map() const {
  // Clearing first means repeated calls never duplicate entries; each PackedAsset points into the
  // string held in stored_.
  entries_.clear();
  for (const auto& [key, stored] : stored_) {
    entries_.push_back({key, reinterpret_cast<const unsigned char*>(stored.data()), stored.size()});
  }
  return AssetMap(entries_);
}

}  // namespace ostrelan::assets::testing
