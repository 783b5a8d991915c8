// The fixed error texts of a kept body's search (response_search).
#pragma once

namespace ostrelan::response_body::errors {

inline constexpr const char* kTextTooLong = "the response is too large to search: its text passes 4 GiB";
// The key holds no text: never kept, or released since.
inline constexpr const char* kNoKeptText = "no text is kept for this response: send the request again";
// A newer query for the same response stopped this one; the page asks again if it still wants it.
inline constexpr const char* kReplaced = "the search was replaced by a newer one";
inline constexpr const char* kTooManyAsked =
    "invalid args `count` for command `response_search`: at most 100000 matches can be asked for at once";
inline constexpr const char* kUnknownScope =
    "invalid args `scope` for command `response_search`: expected \"keys\", \"values\" or \"both\"";

}  // namespace ostrelan::response_body::errors
