// Percent-decoding of a URL path into text: "%XY" becomes that byte (a "%" without two hex
// digits stays as it is), and byte sequences that are not valid UTF-8 become U+FFFD.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan::assets {

std::string percent_decode(std::string_view input);

}  // namespace ostrelan::assets
