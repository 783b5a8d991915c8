// The fixed error texts of make_http_request. A URL in a text never carries the user name or
// password it was written with, so a secret typed into a URL cannot leak into logs or the page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "url/url.h"

namespace ostrelan::http::errors {

inline constexpr const char* kInvalidMethod = "invalid HTTP method";
inline constexpr const char* kBuilder = "builder error";
// A page that may not read the user's files named one as the body.
inline constexpr const char* kFileBodyNotAllowed = "this window may not send a file as the body";
inline constexpr const char* kBodyAndFileBody = "a request has one body: give body or bodyFile, not both";
inline constexpr const char* kDecodingBody = "error decoding response body";
// treeAbove names a size past which the tree is kept; it has to be kept under keepAs's key.
inline constexpr const char* kTreeAboveWithoutKeepAs =
    "invalid args `treeAbove` for command `make_http_request`: treeAbove needs keepAs, the key the tree is kept under";
// A kept body asked for after it was let go.
inline constexpr const char* kNotKept = "the response is no longer kept: send the request again";

// Headers the caller may not give as they are: the body decides how it is framed, and no
// server reads more than a few hundred headers.
inline constexpr std::size_t kMaxRequestHeaders = 10000;
std::string too_many_headers(std::size_t count);
std::string content_length_mismatch(std::string_view given, std::size_t body_bytes);
inline constexpr const char* kTransferEncodingGiven =
    "a Transfer-Encoding header cannot be sent: the body's length decides how it is framed";

// The URL as shown in an error suffix: normalised, without credentials.
std::string shown_url(const url::Url& u);

std::string builder_for(const url::Url& u);  // "builder error for url (...)"
std::string sending_for(const url::Url& u);  // "error sending request for url (...)"
// The same with why, as the transfer told it: "error sending request for url (...): connection refused".
std::string sending_for(const url::Url& u, std::string_view reason);
std::string following_redirect_for(const url::Url& u);  // "error following redirect for url (...)"
std::string body_too_large_for(const url::Url& u);      // "response body exceeds the 256 MiB limit for url (...)"
std::string cancelled_for(const url::Url& u);           // "request cancelled for url (...)"
// "responses held in memory would exceed the 1024 MiB limit for url (...)": the process's budget
// for bodies and kept strings together (core/memory_budget.h).
std::string memory_limit_for(const url::Url& u);
// "request timed out after 500 ms for url (...)": the caller's time limit for the whole call.
std::string timed_out_for(const url::Url& u, std::uint64_t limit_ms);

}  // namespace ostrelan::http::errors
