// The parser's working form of a URL: the path as a list of segments (or an opaque path), with
// conversion from and to the public `Url`, whose path is already serialised.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "url.h"

namespace ostrelan::url::detail {

struct UrlRecord {
  std::string scheme;
  std::string username;
  std::string password;
  std::optional<std::string> host;
  std::optional<std::uint16_t> port;
  std::vector<std::string> path;  // segments, when the path is not opaque
  bool has_opaque_path = false;
  std::string opaque_path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  bool is_special() const;
};

// A parsed URL has an opaque path exactly when it is not special, has no host, and its path does
// not start with '/' (a hierarchical path of such a URL always has a first segment).
bool has_opaque_path(const Url& url);

UrlRecord to_record(const Url& url);
Url to_url(UrlRecord&& record);

}  // namespace ostrelan::url::detail
