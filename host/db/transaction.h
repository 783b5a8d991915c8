// A write transaction on one connection, scoped to the object's life: BEGIN IMMEDIATE when it is
// made, COMMIT only when commit() is called, ROLLBACK in every other case (an exception, an early
// return). By default, while it is open, statements that would end it behind its back (BEGIN,
// COMMIT, ROLLBACK, END) are refused, so what runs inside really commits or rolls back as one.
//
// Not thread-safe, like the Connection it runs on: one thread makes, uses and ends it.
#pragma once
#include "db/connection.h"

namespace ostrelan::db {

class Transaction {
 public:
  // What the statements run inside may do about the transaction itself.
  enum class Nested {
    refused,  // BEGIN, COMMIT, ROLLBACK, END fail with SQLite's "not authorized" (the page's batches)
    allowed,  // left to SQLite: a migration's script runs exactly as it is written
  };

  // Takes the write lock at once (waiting up to the busy timeout) rather than at the first write,
  // so a transaction never fails half way through for want of the lock. Throws DbError.
  explicit Transaction(Connection& connection, Nested nested = Nested::refused);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Throws DbError when SQLite cannot commit; the destructor then rolls back.
  void commit();

 private:
  void allow_transaction_control();

  Connection& connection_;
  bool open_ = false;
};

// Rolls back whatever transaction `connection` is in, if any; true when it is in auto-commit
// mode afterwards. SQLite may already have rolled back on its own (after an I/O or full-disk
// error), and a rollback can fail; a caller that gets false must not reuse the connection.
bool roll_back_if_open(Connection& connection);

}  // namespace ostrelan::db
