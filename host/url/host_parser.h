// The host parser: "[...]" IPv6 literals, opaque hosts of non-special URLs, and domains of special
// URLs (percent-decoded, IDNA, then IPv4 when the last label is a number). Returns the serialised
// host.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ostrelan::url::detail {

// nullopt is failure.
std::optional<std::string> parse_host(std::u32string_view input, bool is_opaque);

}  // namespace ostrelan::url::detail
