/*
 * Resolves the request path against a map and builds the response. On success the body is the
 * resolved bytes, with a content type chosen from path and bytes; otherwise it is a 500 plain-text
 * body naming the path. Both carry the caller's origin in Access-Control-Allow-Origin.
 */
#include "assets/asset_server.h"

#include "assets/asset_map.h"
#include "assets/content_type.h"
#include "assets/path_resolution.h"

namespace ostrelan::assets {
namespace {

AssetResponse respond(int status, std::string content_type, const std::string& origin, std::string body) {
  AssetResponse response;
  response.status = status;
  // content_type is copied into the headers before it is moved into its field; swapping these two
  // lines would leave the header empty.
  response.headers = {{"Content-Type", content_type}, {"Access-Control-Allow-Origin", origin}};
  response.content_type = std::move(content_type);
  response.body = std::move(body);
  return response;
}

}  // namespace

AssetResponse serve(std::string_view path, const std::string& origin) {
  return serve(AssetMap::packaged(), path, origin);
}

AssetResponse serve(const AssetMap& map, std::string_view path, const std::string& origin) {
  Resolution resolution = resolve_asset(map, path);
  if (!resolution.bytes) {
    // A missing asset is answered with 500, and the message names the resolved path rather than
    // the raw request path.
    return respond(500, "text/plain", origin, "asset not found: " + resolution.path);
  }
  // Passes resolution.path, the normalized path, as content_type_for requires.
  std::string type = content_type_for(resolution.path, *resolution.bytes);
  return respond(200, std::move(type), origin, std::move(*resolution.bytes));
}

}  // namespace ostrelan::assets
