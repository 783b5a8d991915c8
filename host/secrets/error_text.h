// The error texts of the secrets commands. Each is exactly what the failing command answers (the
// page shows it to the user), so every wording lives here and nowhere else. None of them ever
// carries a secret value: only paths, ids, names and what the system said went wrong.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace ostrelan::secrets::errors {

// The fallback file beside the database.
std::string could_not_read_file(std::string_view path, std::string_view reason);
std::string could_not_write_file(std::string_view path, std::string_view reason);
// Not JSON, or JSON of another shape: answered as an error and the file left as it is, since
// writing over it would lose whatever secrets it holds.
std::string malformed_file(std::string_view path, std::string_view reason);

// The Secret Service answered the connection but not the request.
inline constexpr const char* kLocked = "The keyring is locked and was not unlocked";
std::string keyring_timed_out(std::chrono::seconds limit);
std::string keyring_failed(std::string_view action, std::string_view reason);  // "could not <action>: ..."

// Arguments the readers in core/args.h accept but the stores cannot key by: an empty id or name,
// or one holding a NUL (the keyring's attributes are C strings and would cut it short).
std::string invalid_id(std::string_view key, std::string_view command);
std::string invalid_name(std::string_view key, std::string_view command);

}  // namespace ostrelan::secrets::errors
