// libFuzzer target: any request path gets exactly one answer, and with the entry page packaged
// that answer is always a packaged asset.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "assets/asset_map.h"
#include "assets/asset_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const ostrelan::assets::AssetResponse response = ostrelan::assets::serve(path, "ostrelan://localhost");
  if (response.status != 200 || response.content_type.empty() || response.headers.size() != 2) std::abort();
  return 0;
}
