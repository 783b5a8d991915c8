// The one error type of the database layer. Its text is exactly what the failing command
// answers, so callers only ever forward what(); the texts themselves are in db/error_text.h.
#pragma once
#include <stdexcept>
#include <string>

struct sqlite3;

namespace ostrelan::db {

class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "error returned from database: (code: N) message" for the connection's last failure, with
// SQLite's extended result code (2067 for a UNIQUE violation, 787 for a foreign key, ...).
std::string sqlite_error_text(sqlite3* db);
std::string sqlite_error_text(int extended_code, const std::string& message);

// Throws DbError with sqlite_error_text(db).
[[noreturn]] void throw_sqlite_error(sqlite3* db);

}  // namespace ostrelan::db
