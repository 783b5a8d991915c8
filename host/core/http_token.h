// The HTTP token (RFC 9110 "token", one or more tchar): what a method, a header name and a
// media type's type, subtype and parameter names must be.
#pragma once
#include <string_view>

namespace ostrelan {

bool is_token_char(unsigned char c);
bool is_token(std::string_view text);

}  // namespace ostrelan
