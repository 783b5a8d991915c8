// The error texts of the sql commands. Each is exactly what the failing command answers (the
// page shows it to the user), so every wording lives here and nowhere else.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrelan::db::errors {

// "error returned from database: (code: N) message", with SQLite's extended result code.
std::string from_database(int extended_code, std::string_view message);

// "encountered unexpected or invalid data: <reason>": a query or its values that SQLite is
// never asked to run.
std::string invalid_data(std::string_view reason);
inline constexpr std::string_view kMoreThanOneStatement = "only one SQL statement per call is supported";
inline constexpr std::string_view kNulInQuery = "the query contains a NUL character";
std::string non_integer_parameter(std::string_view name);  // "$abc", given without its "$"
std::string unsupported_parameter(std::string_view name);  // ":name", "@name", "?x"
std::string parameter_zero(std::string_view name);         // "?0", "$0"

std::string invalid_connection_url(std::string_view db);  // not "sqlite:..."

// The page's statements: refused by its rules, past the time limit, or stopped at exit.
std::string refused(std::string_view reason);  // "... (code: 23) not authorized: <reason>"
std::string statement_time_limit(std::chrono::milliseconds limit);
inline constexpr const char* kStoppedForClose = "the statement was stopped because the database is closing";

inline constexpr const char* kPoolTimedOut = "pool timed out while waiting for an open connection";
inline constexpr const char* kPoolClosed = "attempted to acquire a connection on a closed pool";

inline constexpr const char* kChecksum = "could not compute a SHA-384 checksum";

// Where the database lives: no XDG_CONFIG_HOME and no home directory, or a folder that cannot be made.
inline constexpr const char* kNoConfigPath = "No App config path was found!";
inline constexpr const char* kConfigDirNotCreated = "Couldn't create app config dir";

// "invalid args `statements` for command `<command>`: statement <index>: <reason>"
std::string invalid_batch_statement(std::string_view command, std::size_t index, std::string_view reason);

// Migrations: the history disagrees with the list the program carries, or one failed.
std::string migration_modified(std::int64_t version);
std::string migration_missing(std::int64_t version);
std::string migration_partially_applied(std::int64_t version, std::string_view history_table);
std::string while_executing_migration(std::int64_t version, std::string_view cause);

}  // namespace ostrelan::db::errors
