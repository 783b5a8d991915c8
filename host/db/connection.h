// One open SQLite connection (RAII over sqlite3*), set up the way every connection of the
// application must be: foreign keys on, a 5 s busy timeout, and write-ahead logging when it
// creates the file. Used by one thread at a time; the pool hands it out.
#pragma once
#include <chrono>
#include <filesystem>
#include <string_view>

struct sqlite3;

namespace ostrelan::db {

struct ConnectionOptions {
  std::filesystem::path file;
  bool create_if_missing = false;
  bool wal = false;  // switch the file to journal_mode=WAL (only the connection that creates it)
};

class Connection {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Connection(const ConnectionOptions& options);  // throws DbError
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return db_; }
  Clock::time_point opened_at() const { return opened_at_; }

  // Runs every statement of `sql` in order, as a script; throws DbError at the first failure.
  void execute_script(std::string_view sql);
  // True while a transaction is open (the connection is not in auto-commit mode).
  bool in_transaction() const;

 private:
  void switch_to_wal();

  sqlite3* db_ = nullptr;
  Clock::time_point opened_at_;
};

}  // namespace ostrelan::db
