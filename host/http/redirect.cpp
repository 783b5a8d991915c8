/*
 * Decides whether a status redirects, resolves Location against the current URL, and derives the
 * next hop's Request from a copy of the current one.
 */
#include "http/redirect.h"

#include <glib.h>

namespace ostrelan::http {
namespace {

bool same_origin(const url::Url& a, const url::Url& b) {
  // Ports are compared through port_or_default rather than as written.
  return a.scheme == b.scheme && a.host == b.host && a.port_or_default() == b.port_or_default();
}

}  // namespace

bool is_redirect_status(unsigned status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<url::Url> redirect_target(std::string_view location, const url::Url& current) {
  // Location bytes that are not UTF-8 are rejected before url::parse sees them.
  if (!g_utf8_validate(location.data(), static_cast<gssize>(location.size()), nullptr)) return std::nullopt;
  return url::parse(location, &current);
}

Request follow_redirect(const Request& current, unsigned status, url::Url target) {
  Request next = current;
  // A 302 answering POST becomes GET and a 303 answering PUT becomes GET, while a 307 or 308 keeps
  // method and body.
  bool to_get = ((status == 301 || status == 302) && current.method == "POST") ||
                (status == 303 && current.method != "GET" && current.method != "HEAD");
  if (to_get) {
    next.method = "GET";
    next.body.reset();
    next.body_file.reset();
    for (const char* name : {"content-type", "content-length", "content-encoding", "content-language",
                             "content-location", "transfer-encoding"})
      remove_header(next.headers, name);
  }
  // Credential headers are dropped only on a hop to another origin; same-origin hops keep them.
  if (!same_origin(current.url, target)) {
    for (const char* name : {"authorization", "cookie", "proxy-authorization"}) remove_header(next.headers, name);
  }
  // Credentials written into a Location are not taken up: only the caller's own are ever sent.
  target.username.clear();
  target.password.clear();
  next.url = std::move(target);
  return next;
}

}  // namespace ostrelan::http
