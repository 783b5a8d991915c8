/*
 * Holds a connection under the page's rules for the PageCall's life, gives each statement a new
 * deadline, and turns a limit's failure into its own text.
 */
#include "db/page_call.h"

#include "db/error_text.h"

namespace ostrelan::db {

PageCall::PageCall(Connection& connection, std::chrono::milliseconds statement_limit)
    : connection_(connection), limit_(statement_limit) {
  connection_.set_page_rules(true);
}

PageCall::~PageCall() {
  connection_.set_page_rules(false);
  connection_.set_deadline(std::nullopt);
}

void PageCall::start_statement() {
  connection_.set_page_rules(true);  // forgets the previous statement's refusal
  connection_.set_deadline(Connection::Clock::now() + limit_);
}

void PageCall::explain_failure() const {
  // Order matters: a statement stopped at close that also overran its deadline is reported as the
  // close.
  if (connection_.stopped_for_close()) throw DbError(errors::kStoppedForClose);
  if (connection_.past_deadline()) throw DbError(errors::statement_time_limit(limit_));
  if (!connection_.refusal().empty()) throw DbError(errors::refused(connection_.refusal()));
}

}  // namespace ostrelan::db
