/*
 * Implements the Url helpers. href rebuilds the full string from the stored fields in this order:
 * scheme, authority, path, query, fragment.
 */
#include "url.h"

#include "special_schemes.h"

namespace ostrelan::url {

bool Url::is_special() const { return detail::is_special_scheme(scheme); }

std::uint16_t Url::port_or_default() const {
  // The parser leaves port empty when it equals the scheme default, so the default is looked up
  // here.
  if (port) return *port;
  return detail::default_port(scheme).value_or(0);
}

Url Url::without_credentials() const {
  Url copy = *this;
  copy.username.clear();
  copy.password.clear();
  return copy;
}

std::string Url::href() const {
  std::string out = scheme;
  out.push_back(':');
  if (host) {
    out += "//";
    // The userinfo and '@' appear only when a user name or a password is set; ':' is added only
    // before a non-empty password.
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) {
        out.push_back(':');
        out += password;
      }
      out.push_back('@');
    }
    out += *host;
    if (port) {
      out.push_back(':');
      out += std::to_string(*port);
    }
  } else if (path.size() > 1 && path[0] == '/' && path[1] == '/') {
    // Without "/." the first empty segment would read back as an authority.
    out += "/.";
  }
  out += path;
  if (query) {
    out.push_back('?');
    out += *query;
  }
  if (fragment) {
    out.push_back('#');
    out += *fragment;
  }
  return out;
}

}  // namespace ostrelan::url
