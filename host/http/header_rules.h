// What a request header may contain, and how response header values are shown to the caller.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan::http {

// A request header name is an HTTP token.
bool is_valid_header_name(std::string_view name);

// A request header value holds no control character other than TAB (DEL counts as one).
bool is_valid_header_value(std::string_view value);

// A response value as the caller sees it: unchanged when every byte is TAB or 0x20-0x7E,
// otherwise "".
std::string visible_header_value(std::string_view raw);

}  // namespace ostrelan::http
