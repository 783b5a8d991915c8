// A string token too long for one tree line is handed to the page cut short: the page draws at
// most 100,000 characters of a string (MAX_SHOWN_STRING_CHARS in ui/screens/response/treeMetrics.ts),
// and no character takes more than six units as written (\uXXXX), so 600,000 always covers
// what is drawn, while a line never carries a whole 100 MB string.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace ostrelan::response_body {

inline constexpr std::size_t kMaxTokenUnits = 600'000;

// For a valid string token (quotes included) of more than `max_units` UTF-16 units as written:
// how many of its bytes to keep before a closing quote is added, so that the result is at most
// `max_units` long and still a valid JSON string. Cuts fall between whole characters and whole
// escapes, and never between the two escapes of a surrogate pair. Nullopt when the token fits.
std::optional<std::size_t> token_cut(std::string_view token, std::size_t max_units = kMaxTokenUnits);

}  // namespace ostrelan::response_body
