/*
 * Parses a call's JSON text into a Call and runs it through the registry, reshaping the answer
 * when the call's flags ask. read_call_object and read_call throw MalformedCall on input they
 * cannot read. answer_call wraps the reply so that large strings move into the store and the
 * result can be written out as text, and large_string_piece later hands those strings back one
 * piece at a time.
 */
#include "core/call_format.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/args.h"
#include "core/error_text.h"
#include "core/large_strings.h"
#include "core/untrusted_json.h"

namespace ostrelan {
namespace {

// The answer {"value": result, "largeStrings": [...]}, each large string kept for `page`; the
// large-answer error, and none kept, when the store cannot keep them all.
Answer with_strings_apart(Answer&& answer, LargeStringStore& store, const PageRef& page) {
  // Failures pass through unchanged; only a successful result has strings to move.
  if (!answer.ok) return std::move(answer);
  std::vector<LargeString> large = take_large_strings(answer.value, kLargeStringBytes, answer.utf8_checked);
  Json kept = Json::array();
  for (LargeString& string : large) {
    std::optional<LargeStringStore::Kept> held = store.keep(std::move(string.text), page);
    // When one string is refused, the ids already kept for this answer are forgotten, so a refused
    // answer leaves nothing behind in the store.
    if (!held) {
      for (const Json& earlier : kept) store.forget(earlier["id"].get<std::string>());
      return Answer::failure(errors::large_answer_refused());
    }
    kept.push_back({{"path", std::move(string.path)}, {"id", std::move(held->id)}, {"pieces", held->pieces}});
  }
  Json reply = Json::object();
  reply["value"] = std::move(answer.value);
  reply["largeStrings"] = std::move(kept);
  return Answer::success(std::move(reply));
}

// A member that is true or false, and false when left out.
bool read_flag(const Json& object, std::string_view member) {
  auto found = object.find(member);
  if (found == object.end()) return false;
  if (!found->is_boolean()) throw MalformedCall(errors::call_flag_not_boolean(member));
  return found->get<bool>();
}

// The answer with its result written out as JSON text, a string the caller parses itself.
Answer as_text(Answer&& answer) {
  if (!answer.ok) return std::move(answer);
  // Compact output (indent -1), non-ASCII left as UTF-8, and invalid UTF-8 replaced with U+FFFD
  // instead of throwing.
  return Answer::success(Json(answer.value.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

}  // namespace

Json read_call_object(std::string_view text) {
  UntrustedJson parsed = parse_untrusted_json(text);
  switch (parsed.outcome) {
    case UntrustedJson::Outcome::too_deep:
      throw MalformedCall(errors::call_too_deep());
    case UntrustedJson::Outcome::not_json:
      throw MalformedCall(errors::kCallNotJson);
    case UntrustedJson::Outcome::parsed:
      break;
  }
  if (!parsed.value.is_object()) throw MalformedCall(errors::kCallNotObject);
  return std::move(parsed.value);
}

std::string read_string_member(const Json& object, std::string_view member) {
  auto found = object.find(member);
  // A missing member and one of another type give the same error.
  if (found == object.end() || !found->is_string()) throw MalformedCall(errors::call_member_not_string(member));
  return found->get<std::string>();
}

Call read_call(Json&& object) {
  Call call;
  call.cmd = read_string_member(object, "cmd");
  if (auto args = object.find("args"); args != object.end()) {
    // A present "args" must be an object; null is refused here, while leaving it out keeps the
    // empty default.
    if (!args->is_object()) throw MalformedCall(errors::kCallArgsNotObject);
    call.args = std::move(*args);
  }
  call.large_strings_apart = read_flag(object, "largeStrings");
  call.answer_as_text = read_flag(object, "answerAsText");
  return call;
}

Call read_call(std::string_view text) { return read_call(read_call_object(text)); }

void answer_call(CommandRegistry& registry, LargeStringStore& large_strings, Call&& call, const CallOrigin& origin,
                 Reply reply) {
  // Without either flag the caller's reply goes to the registry unwrapped.
  if (!call.large_strings_apart && !call.answer_as_text) {
    registry.dispatch(call.cmd, std::move(call.args), origin, std::move(reply));
    return;
  }
  // large_strings is captured by reference, so the store must outlive every answer still pending;
  // the page is copied.
  registry.dispatch(call.cmd, std::move(call.args), origin,
                    [&large_strings, page = origin.page, apart = call.large_strings_apart, text = call.answer_as_text,
                     reply = std::move(reply)](Answer answer) {
                      // Strings are taken apart before the text form, so with both flags the text
                      // holds the {"value", "largeStrings"} object.
                      if (apart) answer = with_strings_apart(std::move(answer), large_strings, page);
                      if (text) answer = as_text(std::move(answer));
                      reply(std::move(answer));
                    });
}

CallerHandler large_string_piece(LargeStringStore& large_strings) {
  return [&large_strings](const Json& args, const CallOrigin& origin, Reply reply) {
    Args a(args, kLargeStringPieceCommand);
    std::string id = a.required_string("id");
    std::size_t index = a.required_index("piece");
    std::optional<std::string> piece = large_strings.take_piece(id, index, origin.page);
    // When the store gives no piece, the thrown error becomes the call's failure through the
    // registry's task.
    if (!piece) throw std::runtime_error(errors::kNoSuchPiece);
    reply(Answer::success(std::move(*piece)));
  };
}

}  // namespace ostrelan
