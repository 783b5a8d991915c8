/*
 * Maps a request path to packaged bytes: normalized_request_path trims and decodes it,
 * candidate_keys turns it into four map keys, and resolve_asset asks the map for each in turn and
 * keeps the first that answers.
 */
#include "assets/path_resolution.h"

#include "core/percent_decode.h"

namespace ostrelan::assets {
namespace {

std::string join_key(const std::vector<std::string_view>& segments) {
  std::string key;
  for (std::string_view segment : segments) {
    key += '/';
    key += segment;
  }
  // With no segments the key is the root, "/", rather than an empty string.
  return key.empty() ? "/" : key;
}

}  // namespace

std::string normalized_request_path(std::string_view raw_path) {
  if (!raw_path.empty() && raw_path.back() == '/') raw_path.remove_suffix(1);
  std::string path = percent_decode_text(raw_path);
  if (path.empty()) return std::string(kEntryPageKey.substr(1));
  if (path.front() == '/') path.erase(0, 1);
  return path;
}

std::vector<std::string> candidate_keys(std::string_view normalized_path) {
  std::vector<std::string_view> segments;
  size_t start = 0;
  // The <= also visits the text after the last slash; for "a//./b" the segments are "a" and "b",
  // giving "/a/b", "/a/b.html", "/a/b/index.html" and "/index.html".
  while (start <= normalized_path.size()) {
    size_t slash = normalized_path.find('/', start);
    if (slash == std::string_view::npos) slash = normalized_path.size();
    std::string_view segment = normalized_path.substr(start, slash - start);
    if (!segment.empty() && segment != ".") segments.push_back(segment);
    start = slash + 1;
  }
  const std::string key = join_key(segments);
  // The third candidate adds the entry page's name as one more segment, so "docs" also tries
  // "/docs/index.html".
  std::vector<std::string_view> with_index = segments;
  with_index.push_back(kEntryPageKey.substr(1));
  return {key, key + ".html", join_key(with_index), std::string(kEntryPageKey)};
}

Resolution resolve_asset(const AssetMap& map, std::string_view raw_path) {
  Resolution resolution;
  resolution.path = normalized_request_path(raw_path);
  for (std::string& key : candidate_keys(resolution.path)) {
    // A value that fails to decompress is treated as absent, so the next candidate gets its turn.
    if (auto bytes = map.get(key)) {
      resolution.key = std::move(key);
      resolution.bytes = std::move(bytes);
      break;
    }
  }
  return resolution;
}

}  // namespace ostrelan::assets
