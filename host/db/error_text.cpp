/*
 * Assembles the error texts the database layer answers with; each helper joins a fixed wording to
 * its arguments, and invalid_data and from_database are prefixes the others reuse.
 */
#include "db/error_text.h"

#include <cstdio>

namespace ostrelan::db::errors {

std::string from_database(int extended_code, std::string_view message) {
  // With code 2067 and "UNIQUE constraint failed: t.id" this gives "error returned from database:
  // (code: 2067) UNIQUE constraint failed: t.id".
  return "error returned from database: (code: " + std::to_string(extended_code) + ") " + std::string(message);
}

std::string invalid_data(std::string_view reason) {
  return "encountered unexpected or invalid data: " + std::string(reason);
}

std::string non_integer_parameter(std::string_view name) {
  return invalid_data("parameters with non-integer names are not currently supported: " + std::string(name));
}

std::string unsupported_parameter(std::string_view name) {
  return invalid_data("unsupported SQL parameter format: " + std::string(name));
}

std::string parameter_zero(std::string_view name) {
  return invalid_data("parameter numbers start at 1, found " + std::string(name));
}

std::string refused(std::string_view reason) {
  return from_database(23, "not authorized: " + std::string(reason));  // SQLITE_AUTH
}

std::string statement_time_limit(std::chrono::milliseconds limit) {
  const auto seconds = std::chrono::duration<double>(limit).count();
  char shown[32];
  // %g prints the shortest form: a 2500 ms limit shows as "2.5", 30000 ms as "30".
  std::snprintf(shown, sizeof shown, "%g", seconds);
  return "the statement ran longer than the " + std::string(shown) + " s limit and was stopped";
}

std::string invalid_connection_url(std::string_view db) { return "invalid connection url: " + std::string(db); }

std::string invalid_batch_statement(std::string_view command, std::size_t index, std::string_view reason) {
  // With command "batch", index 2 and reason "missing field `query`": "invalid args `statements`
  // for command `batch`: statement 2: missing field `query`".
  return "invalid args `statements` for command `" + std::string(command) + "`: statement " + std::to_string(index) +
         ": " + std::string(reason);
}

std::string migration_modified(std::int64_t version) {
  return "migration " + std::to_string(version) + " was previously applied but has been modified";
}

std::string migration_missing(std::int64_t version) {
  return "migration " + std::to_string(version) + " was previously applied but is missing in the resolved migrations";
}

std::string migration_partially_applied(std::int64_t version, std::string_view history_table) {
  // The text tells the user to delete this version's row from history_table.
  return "migration " + std::to_string(version) + " is partially applied; fix it and remove its row from the " +
         std::string(history_table) + " table";
}

std::string while_executing_migration(std::int64_t version, std::string_view cause) {
  // Wraps the underlying cause: version 3 with "no such table: x" gives "while executing migration
  // 3: no such table: x".
  return "while executing migration " + std::to_string(version) + ": " + std::string(cause);
}

}  // namespace ostrelan::db::errors
