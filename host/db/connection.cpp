#include "db/connection.h"

#include <sqlite3.h>

#include <string>
#include <thread>

#include "db/db_error.h"
#include "db/page_sql_rules.h"
#include "db/statement.h"

namespace ostrelan::db {
namespace {

constexpr int kBusyTimeoutMs = 5000;
// How many virtual machine steps run between two looks at the clock: about a millisecond of work.
constexpr int kProgressSteps = 10000;

}  // namespace

Connection::Connection(const ConnectionOptions& options) : opened_at_(Clock::now()) {
  const std::string& path = options.file.native();
  // SQLite takes the name as a C string (https://www.sqlite.org/c3ref/open.html) and would
  // silently open a truncated one.
  if (path.find('\0') != std::string::npos)
    throw DbError(sqlite_error_text(SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN)));

  // NOMUTEX: the pool guarantees one user at a time, so SQLite's own per-call lock is waste.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  if (options.create_if_missing) flags |= SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string text = sqlite_error_text(db_);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw DbError(text);
  }
  try {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    harden();
    // secure_delete: text a user replaced or deleted (a value typed before it was marked secret,
    // say) is overwritten in the file, not left in free space for anyone who reads the bytes.
    // Debian's SQLite is built with it on; this keeps it so with a library built otherwise.
    execute_script("PRAGMA foreign_keys = ON; PRAGMA secure_delete = ON;");
    if (options.wal) switch_to_wal();
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

Connection::~Connection() {
  if (db_) sqlite3_close_v2(db_);
}

void Connection::execute_script(std::string_view sql) {
  while (!sql.empty()) {
    std::string_view tail;
    Statement statement = Statement::prepare(db_, sql, &tail);
    if (tail.size() == sql.size()) break;  // nothing consumed: only a NUL byte is left
    sql = tail;
    if (!statement) continue;  // whitespace or a comment
    while (statement.step()) {
    }
  }
}

// Changing the journal mode needs the file to itself for a moment, and SQLite answers BUSY at
// once rather than through the busy handler
// (https://www.sqlite.org/wal.html#sometimes_queries_return_sqlite_busy_in_wal_mode); so retry within the same 5 s
// budget.
void Connection::switch_to_wal() {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;;) {
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    if ((rc & 0xff) != SQLITE_BUSY || Clock::now() >= deadline) throw_sqlite_error(db_);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool Connection::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

// Settings no statement of ours needs and that a hostile one could use: defensive mode keeps the
// schema and the journal out of reach of SQL, and the two-argument fts3_tokenizer, which takes a
// raw code address, is off.
void Connection::harden() {
  int state = 0;
  if (sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, &state) != SQLITE_OK ||
      sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, &state) != SQLITE_OK ||
      sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &state) != SQLITE_OK)
    throw_sqlite_error(db_);
  sqlite3_set_authorizer(db_, &Connection::authorize, this);
  sqlite3_progress_handler(db_, kProgressSteps, &Connection::on_progress, this);
}

void Connection::set_page_rules(bool on) {
  page_rules_ = on;
  refusal_.clear();
}

void Connection::set_transaction_control_refused(bool on) { transaction_control_refused_ = on; }

int Connection::authorize(void* self, int code, const char* detail1, const char* detail2, const char* database,
                          const char*) {
  auto* connection = static_cast<Connection*>(self);
  if (code == SQLITE_TRANSACTION && connection->transaction_control_refused_) return SQLITE_DENY;
  if (!connection->page_rules_) return SQLITE_OK;
  std::optional<std::string> refusal = page_refusal({code, detail1, detail2, database});
  if (!refusal) return SQLITE_OK;
  // The first refusal is the one to explain; SQLite may ask about more parts of the statement.
  if (connection->refusal_.empty()) connection->refusal_ = std::move(*refusal);
  return SQLITE_DENY;
}

int Connection::on_progress(void* self) {
  const auto* connection = static_cast<const Connection*>(self);
  return connection->stopped_for_close() || connection->past_deadline() ? 1 : 0;
}

void Connection::stop_for_close() {
  stopped_.store(true, std::memory_order_relaxed);
  sqlite3_interrupt(db_);
}

}  // namespace ostrelan::db
