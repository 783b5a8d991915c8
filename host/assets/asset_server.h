// Answers every request on the app's scheme from the packaged assets: path resolution with
// its fallbacks, content-type choice, and the response the web view gets.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrelan::assets {

class AssetMap;

struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;  // includes Content-Type and Access-Control-Allow-Origin
  std::string body;
};

// `path` is the request URL's path (still percent-encoded); `origin` is the requesting view's origin.
AssetResponse serve(std::string_view path, const std::string& origin);

// The same against any map (the packaged one above).
AssetResponse serve(const AssetMap& map, std::string_view path, const std::string& origin);

}  // namespace ostrelan::assets
