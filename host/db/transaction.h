// A write transaction on one connection, scoped to the object's life: BEGIN IMMEDIATE when it is
// made, COMMIT only when commit() is called, ROLLBACK in every other case (an exception, an early
// return). While it is open, statements that would end it behind its back (BEGIN, COMMIT,
// ROLLBACK, END) are refused, so what runs inside really commits or rolls back as one.
#pragma once
#include "db/connection.h"

namespace ostrelan::db {

class Transaction {
 public:
  // Takes the write lock at once (waiting up to the busy timeout) rather than at the first write,
  // so a transaction never fails half way through for want of the lock. Throws DbError.
  explicit Transaction(Connection& connection);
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

}  // namespace ostrelan::db
