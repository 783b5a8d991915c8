// WHATWG URL Standard parsing and serialisation: special schemes in full, other schemes enough
// to serialise them. Used for the URL of every request and every redirect target.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrelan::url {

struct Url {
  std::string scheme;                   // lower case, without ':'
  std::string username;                 // percent-encoded as serialised
  std::string password;                 // percent-encoded as serialised
  std::optional<std::string> host;      // serialised host: domain (ASCII, after IDNA), "1.2.3.4", "[::1]", opaque host
  std::optional<std::uint16_t> port;    // absent when it is the scheme's default
  std::string path;                     // serialised path, e.g. "/a/b" (or the opaque path)
  std::optional<std::string> query;     // without '?'
  std::optional<std::string> fragment;  // without '#'

  std::string href() const;  // the full serialisation, as Node's URL.href
  bool is_special() const;
  std::uint16_t port_or_default() const;  // 0 when the scheme has no default

  // The same URL without user name and password: what may be shown or sent as the target,
  // since credentials written into a URL travel only as an Authorization header.
  Url without_credentials() const;
};

// Parses `input` (optionally against `base`) by the basic URL parser; nullopt is failure.
std::optional<Url> parse(std::string_view input, const Url* base = nullptr);

}  // namespace ostrelan::url
