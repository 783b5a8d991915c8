// The fixed error texts of the command registry and of the call format (core/call_format.h): what
// a caller is told when its call is refused, fails, or cannot be read, or when the large strings
// of an answer cannot be kept or handed out. Each is exactly what the call answers (the page shows
// it), so every wording lives here and nowhere else; the window's bridge and the headless harness
// answer with the same texts.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan::errors {

std::string not_allowed(std::string_view command);               // the call policy refused it
std::string not_found(std::string_view command);                 // no such command
std::string ended_without_answer(std::string_view command);      // the handler dropped its reply
inline constexpr const char* kCommandFailed = "command failed";  // a throw that is not an exception

inline constexpr const char* kCallNotText = "malformed call: expected a JSON string";  // the bridge's message
inline constexpr const char* kCallNotJson = "malformed call: not JSON";
std::string call_too_deep();  // "malformed call: JSON nested deeper than 512 levels"
inline constexpr const char* kCallNotObject = "malformed call: expected an object";
std::string call_member_not_string(std::string_view member);  // "malformed call: cmd must be a string"
inline constexpr const char* kCallArgsNotObject = "malformed call: args must be an object";
std::string call_flag_not_boolean(std::string_view member);  // "malformed call: largeStrings must be true or false"

// "the answer is too large to hand to the page: responses held in memory would exceed the
// 1024 MiB limit": the strings of an answer did not fit beside what is already held.
std::string large_answer_refused();
inline constexpr const char* kNoSuchPiece = "no such piece of a large string";

}  // namespace ostrelan::errors
