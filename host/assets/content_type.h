// Chooses the Content-Type of a served asset: sniffed from the bytes' magic numbers first
// (never for ".svg"), then from the path's extension, with "text/html" for anything unknown.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan::assets {

// The type the bytes announce by their signature, or "" when they announce none.
std::string_view sniff_content_type(std::string_view bytes);

// The type for the last "."-separated part of `path` ("text/html" when unknown or absent).
std::string_view content_type_for_extension(std::string_view path);

// `path` is the normalized request path, not the key that answered.
std::string content_type_for(std::string_view path, std::string_view bytes);

}  // namespace ostrelan::assets
