/*
 * Builds the error texts by joining fixed wording with the caller's path, reason, action, key or
 * command. Each function returns a new string and keeps no state.
 */
#include "secrets/error_text.h"

namespace ostrelan::secrets::errors {

std::string could_not_read_file(std::string_view path, std::string_view reason) {
  return "Could not read secrets file " + std::string(path) + ": " + std::string(reason);
}

std::string could_not_write_file(std::string_view path, std::string_view reason) {
  return "Could not write secrets file " + std::string(path) + ": " + std::string(reason);
}

// The reason goes in parentheses, so malformed_file("a/secrets.json", "not JSON") gives "The
// secrets file a/secrets.json is malformed (not JSON); it was left untouched, fix or move it
// away".
std::string malformed_file(std::string_view path, std::string_view reason) {
  return "The secrets file " + std::string(path) + " is malformed (" + std::string(reason) +
         "); it was left untouched, fix or move it away";
}

// Prints the whole number of seconds, so a limit of 120s reads "within 120 seconds".
std::string keyring_timed_out(std::chrono::seconds limit) {
  return "The keyring did not answer within " + std::to_string(limit.count()) + " seconds";
}

std::string keyring_failed(std::string_view action, std::string_view reason) {
  return "The keyring could not " + std::string(action) + ": " + std::string(reason);
}

// The key and command are quoted in backticks, as in "invalid args `projectId` for command
// `read`".
std::string invalid_id(std::string_view key, std::string_view command) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
         "`: an id must not be empty or contain a NUL character";
}

std::string invalid_name(std::string_view key, std::string_view command) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
         "`: a variable name must not be empty or contain a NUL character";
}

}  // namespace ostrelan::secrets::errors
