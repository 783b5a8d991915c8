// The error texts of the command registry. Each is exactly what the refused or failed call
// answers (the page shows it), so every wording lives here and nowhere else.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan::errors {

std::string not_allowed(std::string_view command);           // the call policy refused it
std::string not_found(std::string_view command);             // no such command
std::string ended_without_answer(std::string_view command);  // the handler dropped its reply
inline constexpr const char* kCommandFailed = "command failed";  // a throw that is not an exception

}  // namespace ostrelan::errors
