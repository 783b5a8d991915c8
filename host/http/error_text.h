// The fixed error texts of make_http_request. A URL in a text never carries the user name or
// password it was written with, so a secret typed into a URL cannot leak into logs or the page.
#pragma once
#include <string>

#include "http/url/url.h"

namespace ostrelan::http::errors {

inline constexpr const char* kInvalidMethod = "invalid HTTP method";
inline constexpr const char* kBuilder = "builder error";
inline constexpr const char* kDecodingBody = "error decoding response body";

// The URL as shown in an error suffix: normalised, without credentials.
std::string shown_url(const url::Url& u);

std::string builder_for(const url::Url& u);             // "builder error for url (...)"
std::string sending_for(const url::Url& u);             // "error sending request for url (...)"
std::string following_redirect_for(const url::Url& u);  // "error following redirect for url (...)"
std::string body_too_large_for(const url::Url& u);      // "response body exceeds the 256 MiB limit for url (...)"
std::string cancelled_for(const url::Url& u);           // "request cancelled for url (...)"

}  // namespace ostrelan::http::errors
