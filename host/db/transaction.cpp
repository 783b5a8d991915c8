#include "db/transaction.h"

#include <sqlite3.h>

namespace ostrelan::db {

bool roll_back_if_open(Connection& connection) {
  if (!connection.in_transaction()) return true;
  sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  return !connection.in_transaction();
}

Transaction::Transaction(Connection& connection, Nested nested) : connection_(connection) {
  connection_.execute_script("BEGIN IMMEDIATE");
  open_ = true;
  // The authorizer sees each statement while it is prepared; refusing transaction control there
  // makes a nested BEGIN/COMMIT/ROLLBACK fail with SQLite's "not authorized" before it runs.
  // Savepoints stay allowed: inside a transaction they cannot commit anything.
  if (nested == Nested::refused) connection_.set_transaction_control_refused(true);
}

Transaction::~Transaction() {
  if (!open_) return;
  allow_transaction_control();
  // A rollback that fails leaves the connection in a transaction; the pool drops such a
  // connection when it comes back.
  roll_back_if_open(connection_);
}

void Transaction::commit() {
  allow_transaction_control();
  connection_.execute_script("COMMIT");
  open_ = false;
}

void Transaction::allow_transaction_control() { connection_.set_transaction_control_refused(false); }

}  // namespace ostrelan::db
