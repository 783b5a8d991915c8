/*
 * Builds the database layer's error texts from SQLite result codes and throws them as DbError.
 */
#include "db/db_error.h"

#include <sqlite3.h>

#include "db/error_text.h"

namespace ostrelan::db {

std::string sqlite_error_text(int extended_code, const std::string& message) {
  return errors::from_database(extended_code, message);
}

std::string sqlite_error_text(sqlite3* db) {
  // A null handle, as after an out-of-memory open, has no message to read, so NOMEM is reported
  // instead.
  if (!db) return sqlite_error_text(SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM));
  return sqlite_error_text(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

void throw_sqlite_error(sqlite3* db) { throw DbError(sqlite_error_text(db)); }

}  // namespace ostrelan::db
