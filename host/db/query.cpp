#include "db/query.h"

#include <sqlite3.h>

#include "db/binding.h"
#include "db/db_error.h"
#include "db/error_text.h"
#include "db/row_json.h"
#include "db/statement.h"

namespace ostrelan::db {
namespace {

// Prepares the only statement of `query`. SQLite reads one statement per prepare; anything
// after it that is more than blanks and comments is refused before anything runs, so a call
// either runs exactly one auto-commit statement or changes nothing.
Statement prepare_single(Connection& connection, std::string_view query) {
  std::string_view tail;
  Statement statement = Statement::prepare(connection.handle(), query, &tail);
  while (!tail.empty()) {
    std::string_view rest;
    Statement next = Statement::prepare(connection.handle(), tail, &rest);
    if (next) throw DbError(errors::invalid_data(errors::kMoreThanOneStatement));
    // SQLite stops reading at a NUL byte (https://www.sqlite.org/c3ref/prepare.html).
    if (rest.size() == tail.size()) throw DbError(errors::invalid_data(errors::kNulInQuery));
    tail = rest;
  }
  return statement;
}

}  // namespace

ExecuteResult execute_query(Connection& connection, std::string_view query, const Json& values) {
  sqlite3* db = connection.handle();
  Statement statement = prepare_single(connection, query);
  if (!statement) return {0, sqlite3_last_insert_rowid(db)};
  bind_values(statement.get(), values);
  // sqlite3_changes() keeps the count of the last INSERT/UPDATE/DELETE, whatever ran since
  // (https://www.sqlite.org/c3ref/changes.html); the total only moves when this statement changed rows.
  sqlite3_int64 before = sqlite3_total_changes64(db);
  while (statement.step()) {
  }
  ExecuteResult result;
  if (sqlite3_total_changes64(db) != before) result.rows_affected = static_cast<std::uint64_t>(sqlite3_changes64(db));
  result.last_insert_id = sqlite3_last_insert_rowid(db);
  return result;
}

Json select_query(Connection& connection, std::string_view query, const Json& values) {
  Statement statement = prepare_single(connection, query);
  Json rows = Json::array();
  if (!statement) return rows;
  bind_values(statement.get(), values);
  std::vector<std::string> names = column_names(statement.get());
  while (statement.step()) rows.push_back(row_to_json(statement.get(), names));
  return rows;
}

}  // namespace ostrelan::db
