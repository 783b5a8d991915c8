// IPv4 hosts: the "ends in a number" test that routes a domain to the IPv4 parser, the parser
// itself (decimal, octal and hex parts, fewer than four parts) and the dotted serialiser.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrelan::url::detail {

bool ends_in_a_number(std::string_view ascii_domain);

// nullopt is failure (a part that is not a number, too many parts, a value out of range).
std::optional<std::uint32_t> parse_ipv4(std::string_view ascii_domain);

std::string serialize_ipv4(std::uint32_t address);

}  // namespace ostrelan::url::detail
