/*
 * Owns one sqlite3_stmt. prepare builds a Statement from the first statement of the text and
 * reports the unread tail. Binds and steps run on the owned pointer, and failures go through
 * throw_sqlite_error with the connection the statement came from. A move nulls the source, so only
 * one object finalizes.
 */
#include "db/statement.h"

#include <sqlite3.h>

#include <climits>
#include <utility>

#include "db/db_error.h"

namespace ostrelan::db {

Statement Statement::prepare(sqlite3* db, std::string_view sql, std::string_view* tail) {
  // sqlite3_prepare_v2 takes the length as an int, so a longer text is refused before the cast
  // could overflow.
  if (sql.size() > static_cast<size_t>(INT_MAX))
    throw DbError(sqlite_error_text(SQLITE_TOOBIG, sqlite3_errstr(SQLITE_TOOBIG)));
  sqlite3_stmt* stmt = nullptr;
  const char* rest = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, &rest);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    throw_sqlite_error(db);
  }
  if (tail) {
    // The tail is an offset into `sql`, so it stays a view of the caller's text; a null rest
    // counts the whole text as read.
    size_t used = rest ? static_cast<size_t>(rest - sql.data()) : sql.size();
    *tail = sql.substr(used);
  }
  return Statement(db, stmt);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw_sqlite_error(db_);
}

void Statement::check_bind(int rc) {
  if (rc != SQLITE_OK) throw_sqlite_error(db_);
}

void Statement::bind(int slot, std::int64_t value) { check_bind(sqlite3_bind_int64(stmt_, slot, value)); }

void Statement::bind(int slot, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the bind.
  check_bind(sqlite3_bind_text64(stmt_, slot, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bind_blob(int slot, std::string_view bytes) {
  check_bind(sqlite3_bind_blob64(stmt_, slot, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
}

}  // namespace ostrelan::db
