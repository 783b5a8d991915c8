/*
 * Converts between the public Url, whose path is one serialised string, and UrlRecord, whose path
 * is a list of segments or an opaque string. The parser turns its base into a record with
 * to_record and returns its result through to_url. Since Url has no opaque flag, has_opaque_path
 * works it out from the scheme, the host and the path's first character.
 */
#include "url_record.h"

#include "special_schemes.h"

namespace ostrelan::url::detail {

bool UrlRecord::is_special() const { return is_special_scheme(scheme); }

bool has_opaque_path(const Url& url) {
  // For example, "mailto:x" has no host and path "x", so its path is opaque; an empty path also
  // counts as opaque here.
  return !is_special_scheme(url.scheme) && !url.host && (url.path.empty() || url.path[0] != '/');
}

UrlRecord to_record(const Url& url) {
  UrlRecord r;
  r.scheme = url.scheme;
  r.username = url.username;
  r.password = url.password;
  r.host = url.host;
  r.port = url.port;
  r.query = url.query;
  r.fragment = url.fragment;
  if (has_opaque_path(url)) {
    r.has_opaque_path = true;
    r.opaque_path = url.path;
  } else if (!url.path.empty()) {
    // "/a/b" -> ["a", "b"]; "/" -> [""].
    std::size_t start = 1;
    while (true) {
      const std::size_t slash = url.path.find('/', start);
      if (slash == std::string::npos) {
        r.path.push_back(url.path.substr(start));
        break;
      }
      r.path.push_back(url.path.substr(start, slash - start));
      start = slash + 1;
    }
  }
  return r;
}

Url to_url(UrlRecord&& r) {
  Url url;
  url.scheme = std::move(r.scheme);
  url.username = std::move(r.username);
  url.password = std::move(r.password);
  url.host = std::move(r.host);
  url.port = r.port;
  if (r.has_opaque_path) {
    url.path = std::move(r.opaque_path);
  } else {
    for (const auto& segment : r.path) {
      // Every segment gets its own leading '/', so [""] gives "/" and [] gives an empty path.
      url.path.push_back('/');
      url.path += segment;
    }
  }
  url.query = std::move(r.query);
  url.fragment = std::move(r.fragment);
  return url;
}

}  // namespace ostrelan::url::detail
