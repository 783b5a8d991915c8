// The special schemes (http, https, ws, wss, ftp, file) and their default ports.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrelan::url::detail {

bool is_special_scheme(std::string_view scheme);

// The default port of a special scheme; nullopt for file and for every other scheme.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace ostrelan::url::detail
