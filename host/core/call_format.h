// The call format: how a call reaches the host and how it is answered. One reader for the window's
// bridge (shell/bridge.h) and the headless harness (app/invoke_protocol.h), so that a call is
// understood, answered and refused alike wherever it comes from. The bridge knows which page
// calls; the harness wraps each call in a line of its own that says so.
//
//   call     {"cmd": string, "args": object, "largeStrings": true or false,
//            "answerAsText": true or false}
//            "args" may be left out ({}), and so may either flag (false); other members are
//            ignored.
//   answer   the command's result; for a call with "largeStrings": true,
//            {"value": result, "largeStrings": [{"path": [key or index, ...], "id": string, "pieces": count}]}
//            where every string of the result of 1 MiB or more (large_strings.h) is null at its
//            path in "value" and kept for the calling page (large_string_store.h). For a call with
//            "answerAsText": true, that answer written out as JSON text, a string the caller
//            parses: a script value the window builds from an answer is copied into the page
//            item by item, which costs far more than one string and the page's own parse (0.8 s
//            against 0.1 s for the 5,000 rows of a large project's requests).
//   piece    {"cmd": "large_string_piece", "args": {"id": string, "piece": index}}: an ordinary
//            command, answered with the text of that piece of the string, at most 1 MiB and valid
//            UTF-8 on its own. Each piece is handed out once, and only to the page that got the
//            string's answer; its pieces joined in order are the string.
//   failure  one error string: the command's own, or for a call that cannot be read one of
//            error_text.h.
//
// A page takes a whole answer apart this way because one script value of 100 MB is built on the
// window's main thread and copied to the page process in one go, holding both up for seconds;
// pieces cost a millisecond or so each, with the window's other events served between them.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/answer.h"
#include "core/command_registry.h"
#include "core/json.h"
#include "core/large_string_store.h"

namespace ostrelan {

struct Call {
  std::string cmd;
  Json args = Json::object();
  bool large_strings_apart = false;
  bool answer_as_text = false;
};

// A call that cannot be read; its text is one of error_text.h.
class MalformedCall : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The object of a call's text, parsed with the depth limit of JSON from outside
// (untrusted_json.h), for a transport that reads members of its own before the call's.
Json read_call_object(std::string_view text);
// A string member of a call's object, for such a transport.
std::string read_string_member(const Json& object, std::string_view member);
// The call of `object`.
Call read_call(Json&& object);
// The call of `text`. Each reader throws MalformedCall.
Call read_call(std::string_view text);

// Runs `call` through `registry` for `origin` and answers through `reply` exactly once (on a
// worker, or at once for a call refused outright): with the command's result, or when the call
// asked for it with the result's large strings apart, kept in `large_strings` for origin.page.
void answer_call(CommandRegistry& registry, LargeStringStore& large_strings, Call&& call, const CallOrigin& origin,
                 Reply reply);

// The piece command, handing out what `large_strings` keeps; both executables register it.
inline constexpr const char* kLargeStringPieceCommand = "large_string_piece";
CallerHandler large_string_piece(LargeStringStore& large_strings);

}  // namespace ostrelan
