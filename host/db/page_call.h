// One call of the page's SQL on a leased connection: its statements follow the page's rules
// (page_sql_rules.h) and each runs under a time limit, so a statement that never ends gives its
// worker and its write lock back. Failures caused by those limits answer texts that say why.
#pragma once
#include <chrono>
#include <utility>

#include "db/connection.h"
#include "db/db_error.h"

namespace ostrelan::db {

class PageCall {
 public:
  PageCall(Connection& connection, std::chrono::milliseconds statement_limit);
  ~PageCall();
  PageCall(const PageCall&) = delete;
  PageCall& operator=(const PageCall&) = delete;

  // Runs one statement through `run()` with a fresh time limit. A refusal, a statement past its
  // limit or one stopped because the database is closing throws a DbError that says so; any
  // other failure passes through unchanged.
  template <typename Run>
  decltype(auto) statement(Run&& run) {
    start_statement();
    try {
      return std::forward<Run>(run)();
    } catch (const DbError&) {
      explain_failure();
      throw;
    }
  }

 private:
  void start_statement();
  // Throws the explained error when the failure came from a limit; returns otherwise.
  void explain_failure() const;

  Connection& connection_;
  std::chrono::milliseconds limit_;
};

}  // namespace ostrelan::db
