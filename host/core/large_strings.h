// Large strings are cut out of a command's answer before it goes to the page, which then takes
// them piece by piece. Handing a page one script value means building it on the window's main
// thread and copying it whole to the page process in one go; for a response body of 100 MB that
// keeps the window from answering for seconds. Pieces of 1 MiB each cost a millisecond or so on
// either side, and the window's other events are served between them.
//
// Plain C++ with no GTK, so it runs anywhere; may be called from any thread.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace ostrelan {

// Strings of at least this many bytes (UTF-8) travel apart; smaller answers are cheaper whole.
inline constexpr std::size_t kLargeStringBytes = std::size_t{1} << 20;
// The most a piece of one holds.
inline constexpr std::size_t kLargeStringPieceBytes = std::size_t{1} << 20;

struct LargeString {
  Json path;         // from the answer's root: object keys (strings) and list indices (numbers)
  std::string text;  // the string itself, moved out of the answer; valid UTF-8
};

// Moves every string of `value` of at least `min_bytes` into the result, in document order, and
// leaves null in its place. A string that is not valid UTF-8 has its ill-formed bytes replaced
// with U+FFFD, as writing the answer out as JSON would have done; `utf8_checked` says the caller
// knows every string to be valid already.
std::vector<LargeString> take_large_strings(Json& value, std::size_t min_bytes = kLargeStringBytes,
                                            bool utf8_checked = false);

// Where `text` (valid UTF-8) is cut into pieces of at most `piece_bytes` (at least 4): the end of
// each piece. Cuts fall between characters, so every piece is valid UTF-8 on its own.
std::vector<std::size_t> piece_ends(std::string_view text, std::size_t piece_bytes = kLargeStringPieceBytes);

}  // namespace ostrelan
