// The error texts of the files plugin. Each is exactly what the failing command answers (the page
// shows it to the user), so every wording lives here and nowhere else.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrelan::files::errors {

// "Could not read "/tmp/a.json": Permission denied"
std::string could_not_read(std::string_view path, std::string_view reason);
// ""big.json" is 200.0 MB; files of up to 50 MB can be imported."
std::string too_large_to_import(std::string_view name, std::uint64_t bytes, std::uint64_t limit);
// "Could not write "/tmp/a.json": No space left on device"
std::string could_not_write(std::string_view path, std::string_view reason);
// A response to save whose raw bytes are no longer kept (sent again, or its request closed).
inline constexpr const char* kResponseNotKept = "The response is no longer kept: send the request again to save it.";
// A companion file's name that is not a plain file name: the page chooses only names, never places.
std::string not_a_file_name(std::string_view name);

}  // namespace ostrelan::files::errors
