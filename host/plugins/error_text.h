// The error texts of the small plugins. Each is exactly what the failing command answers (the page
// shows it to the user), so every wording lives here and nowhere else.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan::plugins::errors {

// opener: the desktop could not start a handler, the URL's scheme is not one it may open, or the
// file to reveal is not there.
std::string could_not_open(std::string_view uri, std::string_view reason);
inline constexpr std::string_view kUnknownLaunchError = "unknown error";
std::string url_not_allowed(std::string_view url);
std::string path_missing(std::string_view path);

// http: its commands are refused for every page; a caller that bypasses the check gets this.
inline constexpr const char* kHttpPluginUnavailable =
    "the http plugin is not available; requests go through make_http_request";

}  // namespace ostrelan::plugins::errors
