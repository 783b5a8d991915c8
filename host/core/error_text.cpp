/*
 * Builds the error strings the page receives for refused, unknown, unanswered, malformed or
 * oversized calls, each formatted from the command or member name it concerns.
 */
#include "core/error_text.h"

#include "core/memory_budget.h"
#include "core/untrusted_json.h"

namespace ostrelan::errors {

std::string not_allowed(std::string_view command) { return "Command " + std::string(command) + " not allowed by ACL"; }

std::string not_found(std::string_view command) { return "Command " + std::string(command) + " not found"; }

std::string ended_without_answer(std::string_view command) {
  return "command " + std::string(command) + " ended without an answer";
}

// Reuses the depth text of untrusted_json.h behind the "malformed call: " prefix.
std::string call_too_deep() { return "malformed call: " + too_deep_message(); }

std::string call_member_not_string(std::string_view member) {
  return "malformed call: " + std::string(member) + " must be a string";
}

std::string call_flag_not_boolean(std::string_view member) {
  return "malformed call: " + std::string(member) + " must be true or false";
}

std::string large_answer_refused() {
  // kLargeDataMiB comes from memory_budget.h, so the limit named in the text follows that setting.
  return "the answer is too large to hand to the page: responses held in memory would exceed the " +
         std::to_string(kLargeDataMiB) + " MiB limit";
}

}  // namespace ostrelan::errors
