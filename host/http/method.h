// Request methods as callers write them: full Unicode upper-casing, then the HTTP token rule,
// so "get" sends GET and "purge" sends the extension method PURGE.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ostrelan::http {

// The method to send, or nullopt when the text is empty or not an HTTP token after upper-casing.
std::optional<std::string> normalize_method(std::string_view text);

}  // namespace ostrelan::http
