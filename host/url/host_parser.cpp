/*
 * Turns a URL's host text into its serialised form in one of three ways. A bracketed IPv6 literal
 * is parsed and rewritten. An opaque host is only checked and percent-encoded. Any other host is
 * treated as a domain: it goes through domain_to_ascii and then through the IPv4 parser.
 */
#include "host_parser.h"

#include "code_points.h"
#include "core/percent_decode.h"
#include "idna.h"
#include "ipv4.h"
#include "ipv6.h"
#include "percent_encoding.h"

namespace ostrelan::url::detail {

namespace {

std::optional<std::string> parse_opaque_host(std::u32string_view input) {
  std::string out;
  for (char32_t c : input) {
    if (is_forbidden_host_code_point(c)) return std::nullopt;
    append_percent_encoded(out, c, EncodeSet::c0_control);
  }
  return out;
}

}  // namespace

std::optional<std::string> parse_host(std::u32string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return std::nullopt;
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return std::nullopt;
    return "[" + serialize_ipv6(*address) + "]";
  }
  if (is_opaque) return parse_opaque_host(input);
  // Percent-decoding works on bytes, so the host is encoded to UTF-8, decoded, and read back as
  // code points. Decoded bytes that are not valid UTF-8 become U+FFFD.
  const std::u32string domain = decode_utf8(percent_decode(encode_utf8(input)));
  auto ascii_domain = domain_to_ascii(domain);
  if (!ascii_domain) return std::nullopt;
  if (ends_in_a_number(*ascii_domain)) {
    const auto address = parse_ipv4(*ascii_domain);
    if (!address) return std::nullopt;
    return serialize_ipv4(*address);
  }
  return ascii_domain;
}

}  // namespace ostrelan::url::detail
