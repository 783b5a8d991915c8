// One prepared SQLite statement (RAII over sqlite3_stmt*). Errors surface as DbError with the
// connection's extended result code and message.
#pragma once
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ostrelan::db {

class Statement {
 public:
  // Prepares the first statement of `sql`. `tail` (if given) receives the unread rest. A text
  // holding only blanks or comments gives an empty Statement (operator bool is false).
  static Statement prepare(sqlite3* db, std::string_view sql, std::string_view* tail = nullptr);

  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  ~Statement();

  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  sqlite3* db() const { return db_; }

  // Advances one step: true when a row is ready, false when done. Throws DbError on failure.
  bool step();

  void bind(int slot, std::int64_t value);
  void bind(int slot, std::string_view text);
  void bind_blob(int slot, std::string_view bytes);

 private:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  void check_bind(int rc);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace ostrelan::db
