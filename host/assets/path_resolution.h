// Turns a request path on the app's scheme into an asset: trailing slash and percent-decoding,
// the key made from the path's segments, and the fallbacks that send deep links to the entry page.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_map.h"

namespace ostrelan::assets {

inline constexpr std::string_view kEntryPageKey = "/index.html";

// The path without one trailing "/", percent-decoded, without one leading "/"; "index.html"
// when nothing is left. Content type and error texts use this form.
std::string normalized_request_path(std::string_view raw_path);

// The keys to try in order: the path's own key, with ".html", with "/index.html", and the entry page.
// Empty and "." segments are dropped; ".." stays a plain segment, so it can never leave the map.
std::vector<std::string> candidate_keys(std::string_view normalized_path);

struct Resolution {
  std::string path;                  // normalized request path
  std::string key;                   // the key that answered (empty when none did)
  std::optional<std::string> bytes;  // decompressed bytes, or nothing when no candidate exists
};

Resolution resolve_asset(const AssetMap& map, std::string_view raw_path);

}  // namespace ostrelan::assets
