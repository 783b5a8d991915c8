// What a request header may contain, and how response header values are shown to the caller.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "http/request.h"

namespace ostrelan::http {

// A request header name is an HTTP token.
bool is_valid_header_name(std::string_view name);

// A request header value holds no control character other than TAB (DEL counts as one).
bool is_valid_header_value(std::string_view value);

// `s` without the spaces and tabs around it (HTTP's optional white space).
std::string_view trim_ows(std::string_view s);

// Why the caller's headers disagree with how the body goes out, or nullopt when they agree. The
// body's length alone frames a request: a Content-Length that says otherwise would make the
// server read the rest as a second request, and a Transfer-Encoding would reframe the body.
std::optional<std::string> framing_error(const HeaderList& headers, std::uint64_t body_length);

// A response value as the caller sees it: unchanged when every byte is TAB or 0x20-0x7E,
// otherwise "".
std::string visible_header_value(std::string_view raw);

}  // namespace ostrelan::http
