// Domain to ASCII for hosts of special URLs: UTS #46 processing (non-transitional, no hyphen or
// DNS length checks) through libidn2, then the forbidden domain code point check.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ostrelan::url::detail {

// `domain` is the percent-decoded host; nullopt is failure.
std::optional<std::string> domain_to_ascii(std::u32string_view domain);

}  // namespace ostrelan::url::detail
