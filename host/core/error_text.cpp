#include "core/error_text.h"

namespace ostrelan::errors {

std::string not_allowed(std::string_view command) { return "Command " + std::string(command) + " not allowed by ACL"; }

std::string not_found(std::string_view command) { return "Command " + std::string(command) + " not found"; }

std::string ended_without_answer(std::string_view command) {
  return "command " + std::string(command) + " ended without an answer";
}

}  // namespace ostrelan::errors
