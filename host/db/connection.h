// One open SQLite connection (RAII over sqlite3*), set up the way every connection of the
// application must be: foreign keys on, a 5 s busy timeout, write-ahead logging when it creates
// the file, and SQLite's defensive mode (no SQL that can corrupt the file on purpose). Used by
// one thread at a time; the pool hands it out.
//
// It carries the switches its one authorizer and progress handler read, so what a statement may
// do and how long it may run are set by whoever runs it: the page's rules (page_sql_rules.h) and
// the transaction-control refusal (transaction.h) are layers of the same authorizer.
#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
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

  // Statements prepared while on follow the page's rules; a refused one fails with SQLite's
  // "not authorized", and refusal() says why.
  void set_page_rules(bool on);
  // Statements prepared while on may not BEGIN, COMMIT, ROLLBACK or END.
  void set_transaction_control_refused(bool on);
  // Why the page's rules refused a statement; cleared by set_page_rules.
  const std::string& refusal() const { return refusal_; }

  // A statement still running at `deadline` stops with SQLITE_INTERRUPT; nullopt: no limit.
  void set_deadline(std::optional<Clock::time_point> deadline) { deadline_ = deadline; }
  bool past_deadline() const { return deadline_ && Clock::now() >= *deadline_; }

  // Any thread, while the connection is open: stops the statement running now and every later
  // one. The connection is then only fit to be closed.
  void stop_for_close();
  bool stopped_for_close() const { return stopped_.load(std::memory_order_relaxed); }

 private:
  void switch_to_wal();
  void harden();
  static int authorize(void* self, int code, const char* detail1, const char* detail2, const char* database,
                       const char* trigger);
  static int on_progress(void* self);

  sqlite3* db_ = nullptr;
  Clock::time_point opened_at_;
  bool page_rules_ = false;
  bool transaction_control_refused_ = false;
  std::string refusal_;
  std::optional<Clock::time_point> deadline_;
  std::atomic<bool> stopped_{false};
};

}  // namespace ostrelan::db
